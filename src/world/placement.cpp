/*
 * Gives each object random pond coordinates and marks the eatable kinds alive, writing straight
 * into the shared game record.
 */
#include "world/placement.h"

#include "display/numbers.h"
#include "display/random.h"
#include "world/game_state.h"

namespace game {

namespace {

// Two draws per object, x then y, each between -500 and 999.
void place_kind(int16_t* xs, int16_t* ys, int16_t* alive, int16_t count) {
  for (int16_t i = 0; i < count; ++i) {
    xs[i] = sub16(random_below(1500), 500);
    ys[i] = sub16(random_below(1500), 500);
    // Null for kinds that have no alive flags.
    if (alive) {
      alive[i] = 1;
    }
  }
}

}  // namespace

void place_objects() {
  game_record& s = game_state;
  // The kinds draw from one random sequence, so their order decides which positions a given seed
  // produces.
  place_kind(s.lif_x, s.lif_y, nullptr, lif_count);
  place_kind(s.korg_x, s.korg_y, nullptr, korg_count);
  place_kind(s.worm_x, s.worm_y, s.worm_alive, worm_count);
  place_kind(s.rak_x, s.rak_y, s.rak_alive, rak_count);
  place_kind(s.v1_x, s.v1_y, nullptr, v1_count);
  place_kind(s.v2_x, s.v2_y, nullptr, v2_count);
  place_kind(s.tel_x, s.tel_y, nullptr, tel_count);
}

}  // namespace game
