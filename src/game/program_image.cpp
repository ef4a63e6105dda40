#include "game/program_image.h"

#include "display/random.h"

namespace game {

void reset_program_image() {
  reset_display_state();
  reset_game_state();
  reset_random();
}

void copy_program_image(program_image_copy& copy) {
  copy.world = game_state;
  copy.display = display_state;
  copy.random_state = random_state;
}

void restore_program_image(const program_image_copy& copy) {
  game_state = copy.world;
  display_state = copy.display;
  random_state = copy.random_state;
}

play_state current_play_state() {
  return {game_state, display_state, random_state};
}

}  // namespace game
