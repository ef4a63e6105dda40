// The one global record of the pond and the play, and the object kinds that
// populate it. The display's layout and pages are the display's own
// (display/display_state.h).
#pragma once

#include <stdint.h>

#include "display/sprites.h"

namespace game {

// The seven kinds of object, named as their sprite files are. Positions
// are world coordinates of the top-left corner of an object's 20 by 20
// shadow; a world point (x, y) shows at (x + view_x, y + view_y).
inline constexpr int16_t lif_count = 1500;  // lif: scenery drawn over the player, after the nets
inline constexpr int16_t korg_count = 40;   // korg: scenery under the player
inline constexpr int16_t worm_count = 5;    // worm: bloodworms, prey that lies still
inline constexpr int16_t rak_count = 20;    // rak: crayfish, prey that flees the player
inline constexpr int16_t v1_count = 10;     // v1: scenery under the player
inline constexpr int16_t v2_count = 10;     // v2: scenery under the player
inline constexpr int16_t tel_count = 100;   // tel: nets, which stop the player and catch it

struct game_record {
  sprite40 torm_sprite;   // torm: the player, the predator, as loaded from torm.pic
  sprite40 torm_rotated;  // the player turned to `heading`, as it is drawn
  sprite20 lif_sprite;    // each kind's sprite, from <kind>.pic
  sprite20 korg_sprite;
  sprite20 worm_sprite;
  sprite20 rak_sprite;
  sprite20 v1_sprite;
  sprite20 v2_sprite;
  sprite20 tel_sprite;
  uint8_t game_over;      // non-zero ends the play after this pass
  uint8_t all_eaten;      // every worm and rak eaten (the report says so)
  uint8_t caught_in_net;  // a net touched at least once (the report says so)
  double heading;         // radians; 0 faces the top of the screen, larger turns left
  double turn_step;       // heading change per pass a turn key is down
  int32_t end_time;       // seconds since midnight at which the time is up
  int16_t step_x;         // the player's move in this pass
  int16_t step_y;
  int16_t player_x;  // the player's world position
  int16_t player_y;
  int16_t speed;        // world units a pass along the heading, negative backwards
  int16_t speed_step;   // speed change per pass Up or Down is down
  int16_t speed_limit;  // the bound of speed either way
  int16_t view_x;       // world to screen offset, within -1000 to 1000
  int16_t view_y;
  int16_t scroll_x;  // how far the view may follow the player in this pass
  int16_t scroll_y;
  int16_t flee_speed;        // a fleeing rak's most units a pass on each axis
  int16_t lif_x[lif_count];  // each kind's positions, x and y apart, by index
  int16_t lif_y[lif_count];
  int16_t korg_x[korg_count];
  int16_t korg_y[korg_count];
  int16_t worm_x[worm_count];
  int16_t worm_y[worm_count];
  int16_t worm_alive[worm_count];  // above 0 until the worm is eaten
  int16_t rak_x[rak_count];
  int16_t rak_y[rak_count];
  int16_t rak_alive[rak_count];  // above 0 until the rak is eaten
  int16_t worms_eaten;           // the score, as the report gives it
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
