// A rectangle of palette indices, row by row from the top.
#pragma once

#include <cstdint>
#include <vector>

namespace art {

struct picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // pixel (x, y) is pixels[y * width + x]

  picture() = default;
  picture(int w, int h, uint8_t fill = 0)
      : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}

  uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  uint8_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  friend bool operator==(const picture&, const picture&) = default;
};

}  // namespace art
