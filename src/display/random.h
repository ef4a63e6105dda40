// The game's one pseudo-random generator. It is never seeded, so every run
// lays out the same pond and sees the same jitter. It sits with the display
// because the specks draw from it as well as the world.
#pragma once

#include <stdint.h>

namespace game {

// Owned by the generator; only next_random changes it.
extern uint32_t random_state;

// Advances the generator and gives a value from 0 to 32767.
int16_t next_random();
// A generator value scaled to 0 to n - 1, for n from 1 to 32767.
int16_t random_below(int16_t n);

// Back to the state the program image holds.
void reset_random();

}  // namespace game
