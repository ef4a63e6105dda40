/*
 * Restores the game's globals together and views them by reference, except random_state, which is
 * copied.
 */
#include "game/program_image.h"

#include "display/random.h"

namespace game {

void reset_program_image() {
  reset_display_state();
  reset_game_state();
  reset_random();
}

play_state current_play_state() {
  return {game_state, display_state, random_state};
}

}  // namespace game
