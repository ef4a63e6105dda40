// The one global record of the pond and the play, and the object kinds that
// populate it. The display's layout and pages are the display's own
// (display/display_state.h).
#pragma once

#include <stdint.h>

#include "display/sprites.h"

namespace game {

inline constexpr int16_t lif_count = 1500;
inline constexpr int16_t korg_count = 40;
inline constexpr int16_t worm_count = 5;
inline constexpr int16_t rak_count = 20;
inline constexpr int16_t v1_count = 10;
inline constexpr int16_t v2_count = 10;
inline constexpr int16_t tel_count = 100;

struct game_record {
  sprite40 torm_sprite;
  sprite40 torm_rotated;
  sprite20 lif_sprite;
  sprite20 korg_sprite;
  sprite20 worm_sprite;
  sprite20 rak_sprite;
  sprite20 v1_sprite;
  sprite20 v2_sprite;
  sprite20 tel_sprite;
  uint8_t game_over;
  uint8_t all_eaten;
  uint8_t caught_in_net;
  double heading;
  double turn_step;
  int32_t end_time;
  int16_t step_x;
  int16_t step_y;
  int16_t player_x;
  int16_t player_y;
  int16_t speed;
  int16_t speed_step;
  int16_t speed_limit;
  int16_t view_x;
  int16_t view_y;
  int16_t scroll_x;
  int16_t scroll_y;
  int16_t flee_speed;
  int16_t lif_x[lif_count];
  int16_t lif_y[lif_count];
  int16_t korg_x[korg_count];
  int16_t korg_y[korg_count];
  int16_t worm_x[worm_count];
  int16_t worm_y[worm_count];
  int16_t worm_alive[worm_count];
  int16_t rak_x[rak_count];
  int16_t rak_y[rak_count];
  int16_t rak_alive[rak_count];
  int16_t worms_eaten;
  int16_t raks_eaten;
  int16_t v1_x[v1_count];
  int16_t v1_y[v1_count];
  int16_t v2_x[v2_count];
  int16_t v2_y[v2_count];
  int16_t tel_x[tel_count];
  int16_t tel_y[tel_count];
};

// All zeros when the program starts.
extern game_record game_state;

// Back to the program image's zeros.
void reset_game_state();

}  // namespace game
