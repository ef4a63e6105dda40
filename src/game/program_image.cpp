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

program_image_copy copy_program_image() {
  return {game_state, display_state, random_state};
}

void restore_program_image(const program_image_copy& copy) {
  game_state = copy.world;
  display_state = copy.display;
  random_state = copy.random_state;
}

}  // namespace game
