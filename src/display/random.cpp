/*
 * Steps one 32-bit linear congruential state and hands out its upper bits, which random_below
 * scales by a product and a division.
 */
#include "display/random.h"

#include "display/numbers.h"

namespace game {

namespace {

constexpr uint32_t image_state = 1;
constexpr uint32_t multiplier = 22695477u;
constexpr uint32_t increment = 1u;
// Values are bits 16 to 30 of the state: 0 to 32767.
constexpr int32_t value_range = 32768;

}  // namespace

uint32_t random_state = image_state;

int16_t next_random() {
  random_state = random_state * multiplier + increment;
  return static_cast<int16_t>((random_state >> 16) & 0x7FFF);
}

int16_t random_below(int16_t n) {
  // With n = 10, a draw of 16384 gives 163840 / 32768 = 5.
  const int32_t product = int32_t{n} * next_random();
  return wrap16(product / value_range);
}

void reset_random() {
  random_state = image_state;
}

}  // namespace game
