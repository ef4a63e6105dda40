/*
 * Expands palette indices into opaque pixels through a table built afresh for each picture.
 */
#include "host/web/rgba_picture.h"

#include <array>

namespace host::web {

void to_rgba(const pc::model::indexed_picture& picture, std::vector<uint32_t>& rgba) {
  std::array<uint32_t, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const pc::model::rgb& c = picture.palette[i];
    // Red 1, green 2 and blue 3 give 0xFF030201, with alpha at its full 255.
    colours[i] = 0xFF000000u | static_cast<uint32_t>(c.blue) << 16 |
                 static_cast<uint32_t>(c.green) << 8 | c.red;
  }
  rgba.resize(picture.indices.size());
  for (std::size_t i = 0; i < picture.indices.size(); ++i) {
    rgba[i] = colours[picture.indices[i]];
  }
}

}  // namespace host::web
