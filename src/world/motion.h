// Moves the player along its heading and scrolls the view after it, within
// the pond's walls.
#pragma once

#include <stdint.h>

namespace game {

void move_player();

}  // namespace game
