/*
 * Draws repeatable numbers by stepping one shared linear congruential state.
 */
#include "world/random.h"

#include "world/numbers.h"

namespace game {

uint32_t random_state = 1;

int16_t next_random() {
  random_state = random_state * 22695477u + 1u;
  return static_cast<int16_t>((random_state >> 16) & 0x7FFF);
}

int16_t random_below(int16_t n) {
  // With n 1500, a draw of 16384 gives 750.
  const int32_t product = int32_t{n} * next_random();
  return wrap16(product / 32768);
}

}  // namespace game
