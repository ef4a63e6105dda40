#include "world/rak_escape.h"

#include "display/numbers.h"
#include "pc/pc.h"
#include "world/game_state.h"

namespace game {

namespace {

constexpr int16_t flee_reach = 50;
constexpr int16_t wall = 1000;

// Throws a coordinate that crossed a wall back past where it fled from.
int16_t throw_back(int16_t position, int16_t reference, int16_t distance) {
  const int16_t push = mul16(mul16(2, game_state.flee_speed), sub16(position, reference));
  return sub16(position, div16(push, distance));
}

}  // namespace

void move_raks() {
  game_record& s = game_state;
  for (int16_t i = 0; i < rak_count; ++i) {
    int16_t& rx = s.rak_x[i];
    int16_t& ry = s.rak_y[i];
    const bool close = (abs16(sub16(rx, s.player_x)) <= flee_reach) &
                       (abs16(sub16(ry, s.player_y)) <= flee_reach) & (s.rak_alive[i] > 0);
    const int16_t tx = close ? s.player_x : rx;
    const int16_t ty = close ? s.player_y : ry;
    const int16_t dx = sub16(rx, tx);
    const int16_t dy = sub16(ry, ty);
    const int16_t sum = add16(mul16(dx, dx), mul16(dy, dy));
    const int16_t d = truncate16(pc::square_root(static_cast<double>(sum)));
    if (d > 0) {
      rx = add16(rx, div16(mul16(s.flee_speed, dx), d));
      ry = add16(ry, div16(mul16(s.flee_speed, dy), d));
    }
    // A wall can only be crossed by a rak that fled, so d > 0 here.
    if (rx > wall) {
      rx = throw_back(rx, tx, d);
    }
    if (rx < -wall) {
      rx = throw_back(rx, tx, d);
    }
    if (ry > wall) {
      ry = throw_back(ry, ty, d);
    }
    if (ry < -wall) {
      ry = throw_back(ry, ty, d);
    }
  }
}

}  // namespace game
