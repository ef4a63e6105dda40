// The program's icon, made from the game's own art: the predator on the
// pond's water with its drop shadow, as the game draws it, on a tile with
// rounded corners.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "art/palette.h"
#include "art/picture.h"

namespace art {

struct rgba_image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // red, green, blue, alpha for each pixel, row by row
};

inline constexpr int min_icon_size = 16;
inline constexpr int max_icon_size = 512;

// The icon at `size` by `size` pixels, from the 40x40 predator sprite (index
// 0 transparent) in the game palette. Pixels are kept sharp when scaled up
// and averaged when scaled down.
rgba_image make_icon(const picture& predator, const game_palette& palette, int size);

// The icon of the art in `assets_dir` (palette.txt and torm.png).
rgba_image make_icon_from_assets(const std::string& assets_dir, int size);

// The icon as C++ source: constants `window_icon_size` and
// `window_icon_rgba`, for a program to show as its window's icon.
std::string icon_header(const rgba_image& icon);

}  // namespace art
