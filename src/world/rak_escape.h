// Raks that the player comes near run straight away from it, and are thrown
// back from the pond's walls.
#pragma once

#include <stdint.h>

namespace game {

void move_raks();

}  // namespace game
