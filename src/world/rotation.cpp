#include "world/rotation.h"

#include "pc/pc.h"
#include "world/numbers.h"

namespace game {

namespace {

int16_t clamp_to_sprite(int16_t v) {
  return v > 39 ? 39 : (v < 0 ? 0 : v);
}

}  // namespace

int16_t rotate_sprite40(const sprite40& source, sprite40& destination, double angle) {
  for (int16_t k = 0; k < 1600; ++k) {
    destination[k] = 0;
  }
  const double c = pc::cosine(angle);
  const double s = pc::sine(angle);
  for (int16_t i = 0; i < 40; ++i) {
    for (int16_t j = 0; j < 40; ++j) {
      const double di = i - 20;
      const double dj = j - 20;
      const int16_t tx = clamp_to_sprite(truncate16(c * di + s * dj + 20.0));
      const int16_t ty = clamp_to_sprite(truncate16(-s * di + c * dj + 20.0));
      // Transparent pixels are stamped too: the last block to cover wins.
      for (int16_t x = tx - 1; x <= tx + 1; ++x) {
        for (int16_t y = ty - 1; y <= ty + 1; ++y) {
          if (x >= 0 && x <= 39 && y >= 0 && y <= 39) {
            destination[x + 40 * y] = source[i + 40 * j];
          }
        }
      }
    }
  }
  return 0;
}

}  // namespace game
