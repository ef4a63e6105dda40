// One image of an animated GIF encoded apart from its file, so that several
// can be compressed at once on threads of their own: its graphics control
// extension, image descriptor, local colour map if any (written by giflib),
// and LZW data (made here, faster, as giflib makes it): the bytes giflib
// writes for it in a file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "pc/model/vga.h"

namespace host {

struct gif_image {
  int left = 0;
  int top = 0;
  int columns = 0;
  int rows = 0;
  uint16_t delay = 0;    // hundredths of a second
  int transparent = -1;  // a colour index, or -1 for none
  // Where the image's palette is not the file's global one.
  std::optional<std::array<pc::model::rgb, 256>> local_palette;
  std::vector<uint8_t> pixels;  // columns x rows, row by row
};

// The bytes of `image` in a file of `width` by `height` whose global colour
// map is `global_palette`. Throws std::bad_alloc when giflib runs out of
// memory.
std::vector<uint8_t> encode_gif_image(const gif_image& image, int width, int height,
                                      const std::array<pc::model::rgb, 256>& global_palette);

}  // namespace host
