// Sprite bitmaps: one palette index per byte, row by row from the top; index
// 0 is transparent when drawn.
#pragma once

#include <stdint.h>

namespace game {

inline constexpr int16_t sprite20_size = 20;
inline constexpr int16_t sprite40_size = 40;

using sprite20 = uint8_t[sprite20_size * sprite20_size];
using sprite40 = uint8_t[sprite40_size * sprite40_size];

}  // namespace game
