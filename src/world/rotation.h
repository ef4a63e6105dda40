// Turns the player's 40x40 sprite about its centre by forward mapping: each
// source pixel is stamped as a 3x3 block at its turned place.
#pragma once

#include <stdint.h>

#include "display/sprites.h"

namespace game {

void rotate_sprite40(const sprite40& source, sprite40& destination, double angle);

}  // namespace game
