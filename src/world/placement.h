// Scatters every object of the pond once, before play.
#pragma once

#include <stdint.h>

namespace game {

void place_objects();

}  // namespace game
