// Every global of the game, as the program's image holds it before a run,
// and one read-only view of them for the host's traces.
#pragma once

#include <stdint.h>

#include "display/display_state.h"
#include "world/game_state.h"

namespace game {

// What DOS does when it loads the program: each layer's state back to the
// image's values, so that every run starts like a fresh start.
void reset_program_image();

struct play_state {
  const game_record& world;
  const display_record& display;
  uint32_t random_state;
};

// Every global of the game, kept aside to be put back: a run nested in
// another's (the page verifying a recording while its own game waits)
// leaves the other's game as it was.
struct program_image_copy {
  game_record world;
  display_record display;
  uint32_t random_state;
};
void copy_program_image(program_image_copy& copy);
void restore_program_image(const program_image_copy& copy);

// The game's state now.
play_state current_play_state();

}  // namespace game
