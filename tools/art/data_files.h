// The game's data files and how their pictures are laid out. The list of
// them is assets/data_files.txt, which the rest of the build takes too.
// The picture files: headless bytes of palette indices. Sprites are
// stored row by row from the top; the title picture column by column from
// the left, each column top to bottom.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "art/picture.h"

namespace art {

struct picture_kind {
  std::string_view data_name;   // file the game reads
  std::string_view asset_name;  // editable source in the assets folder
  int width;
  int height;
  bool column_major;      // title.pic: byte k is pixel (k / height, k % height)
  bool transparent_zero;  // sprites: index 0 is not drawn
  size_t bytes() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }
};

// The palette's data file ("palette") and its asset ("palette.txt").
extern const std::string_view palette_data_name;
extern const std::string_view palette_asset_name;

// The pictures, title first (assets/data_files.txt lists them all).
std::span<const picture_kind> picture_kinds();

// The kind whose data or asset file has this name (any folder, any letter
// case, as DOS would), or null.
const picture_kind* kind_for_file_name(std::string_view path);

// The first kind whose data file has this many bytes, or null: all the
// 20x20 sprites share one size and layout.
const picture_kind* kind_for_length(size_t bytes);

// True if the path names the palette data file ("palette", any case).
bool is_palette_file_name(std::string_view path);

std::vector<uint8_t> picture_to_data(const picture& picture, const picture_kind& kind);
picture picture_from_data(const std::vector<uint8_t>& bytes, const picture_kind& kind,
                          const std::string& source);

}  // namespace art
