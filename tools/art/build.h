// Turning the editable assets (palette.txt and indexed PNGs) into the
// game's data files, and back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "art/data_files.h"
#include "art/palette.h"
#include "art/png_codec.h"

namespace art {

// The palette indices of an indexed PNG, checked for the game: the size must
// be the kind's, and the colour the file's PLTE gives each index in use must
// be the game palette's colour for that index (compared as 6-bit levels, so
// an editor's rounding of 8-bit values does not matter). Index 0 of a sprite
// is transparent and may have any colour.
picture picture_from_png(const indexed_png& png, const picture_kind& kind,
                         const game_palette& palette, const std::string& source);

// An indexed PNG of a picture in the game palette.
std::vector<uint8_t> picture_to_png(const picture& picture, const picture_kind& kind,
                                    const game_palette& palette);

// The palette as a 256x256 PNG of 16x16 swatches, index 0 at the top left,
// counting along rows.
std::vector<uint8_t> palette_swatch_png(const game_palette& palette);

struct data_file {
  std::string name;
  std::vector<uint8_t> bytes;
};

// Reads and checks every asset in `assets_dir`; the ten data files, palette
// first. Throws before anything is written if any asset is bad.
std::vector<data_file> build_data(const std::string& assets_dir);

// The files `build_data` reads from `assets_dir`, and the names `write_data`
// writes in `out_dir`, palette first: for the check that none is the other.
std::vector<std::string> asset_files(const std::string& assets_dir);
std::vector<std::string> data_files_in(const std::string& out_dir);

// Writes the files into `out_dir`, making the folder if needed.
void write_data(const std::vector<data_file>& files, const std::string& out_dir);

// Rewrites an indexed PNG's PLTE with the game palette, keeping every
// pixel's index: for after palette.txt has changed.
std::vector<uint8_t> repalette_png(const std::vector<uint8_t>& png_bytes,
                                   const game_palette& palette, const std::string& source);

}  // namespace art
