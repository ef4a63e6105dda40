/*
 * Holds the single shared play record and zeroes it whole.
 */
#include "world/game_state.h"

namespace game {

game_record game_state;

void reset_game_state() {
  game_state = {};
}

}  // namespace game
