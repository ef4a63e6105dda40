#include "world/game_state.h"

namespace game {

game_record game_state;

}  // namespace game
