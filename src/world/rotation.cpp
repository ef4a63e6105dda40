#include "world/rotation.h"

#include "display/numbers.h"
#include "pc/pc.h"

namespace game {

namespace {

constexpr int16_t size = sprite40_size;
constexpr int16_t last = size - 1;
constexpr int16_t centre = size / 2;
constexpr int16_t pixel_count = size * size;

// A turned place outside the sprite is pulled onto its nearest edge.
int16_t clamp_to_sprite(int16_t v) {
  return v > last ? last : (v < 0 ? 0 : v);
}

}  // namespace

void rotate_sprite40(const sprite40& source, sprite40& destination, double angle) {
  for (int16_t k = 0; k < pixel_count; ++k) {
    destination[k] = 0;
  }
  const double c = pc::cosine(angle);
  const double s = pc::sine(angle);
  for (int16_t i = 0; i < size; ++i) {
    for (int16_t j = 0; j < size; ++j) {
      const double di = i - centre;
      const double dj = j - centre;
      const int16_t tx = clamp_to_sprite(truncate16(c * di + s * dj + centre));
      const int16_t ty = clamp_to_sprite(truncate16(-s * di + c * dj + centre));
      // Transparent pixels are stamped too: the last block to cover wins.
      for (int16_t x = tx - 1; x <= tx + 1; ++x) {
        for (int16_t y = ty - 1; y <= ty + 1; ++y) {
          if (x >= 0 && x <= last && y >= 0 && y <= last) {
            destination[x + size * y] = source[i + size * j];
          }
        }
      }
    }
  }
}

}  // namespace game
