// Indexed-colour (palette) PNG files, read and written with libpng.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "art/palette.h"
#include "art/picture.h"

namespace art {

struct indexed_png {
  art::picture picture;   // palette indices, 1-, 2- and 4-bit files widened to bytes
  std::vector<rgb> plte;  // the file's own PLTE, 8-bit colours
};

// Fails with a message naming `source` for anything but a valid PNG of
// colour type 3 (indexed).
indexed_png decode_indexed_png(const std::vector<uint8_t>& bytes, const std::string& source);

// An 8-bit indexed PNG with all 256 colours in its PLTE. With
// `transparent_zero`, index 0 is marked transparent (tRNS) so editors show
// sprite backgrounds as see-through. Holds no time or text chunks, so the
// same picture always gives the same bytes.
std::vector<uint8_t> encode_indexed_png(const picture& picture,
                                        const std::array<rgb, palette_entries>& plte,
                                        bool transparent_zero);

// An 8-bit PNG of red, green, blue and alpha (`rgba`: four bytes a pixel,
// row by row), with no time or text chunks either.
std::vector<uint8_t> encode_rgba_png(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace art
