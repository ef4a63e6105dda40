// Scatters every object of the pond once, before play.
#pragma once

#include <stdint.h>

namespace game {

int16_t place_objects();

}  // namespace game
