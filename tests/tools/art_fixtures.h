// Small fixtures the tool tests build for themselves.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "art/palette.h"
#include "art/picture.h"

namespace art::testing {

// A palette where every entry differs: entry i is (i % 64, (i / 4) % 64, 63 - i % 64),
// with entry 0 black.
game_palette distinct_palette();

// A picture whose pixels tell their place: (x * 7 + y * 13 + seed) % 255 + 1.
picture patterned(int width, int height, int seed);

// PNGs of other colour types, written with libpng: PNG_COLOR_TYPE_* and
// bit depth as libpng takes them.
std::vector<uint8_t> non_indexed_png(int colour_type, int width, int height);

// An indexed PNG of the given bit depth (1, 2, 4 or 8) and PLTE.
std::vector<uint8_t> indexed_png(const picture& picture, int bit_depth,
                                 const std::vector<rgb>& plte);

// The palette's 8-bit colours as a PLTE list.
std::vector<rgb> plte_of(const game_palette& palette);

// Writes palette.txt and all nine PNGs for `palette` into `dir`, each picture
// patterned with its own seed.
void write_assets(const std::filesystem::path& dir, const game_palette& palette);

}  // namespace art::testing
