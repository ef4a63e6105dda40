#include <gtest/gtest.h>

#include "game_test.h"
#include "world/rak_escape.h"

namespace {

using rak_escape_test = game_test;

TEST_F(rak_escape_test, RaksNearThePlayerRunAndTheWallsThrowThemBack) {
  struct flee_case {
    int16_t player_x, player_y;
    int16_t rak_x, rak_y;
    int16_t alive;
    int16_t end_x, end_y;
  };
  const flee_case cases[] = {
      {0, 0, 30, 0, 1, 37, 0},
      {0, 0, 30, 30, 1, 35, 35},
      {0, 0, -20, 10, 1, -26, 13},
      {0, 0, 1, 1, 1, 8, 8},
      {0, 0, 50, 50, 1, 55, 55},
      {0, 0, 51, 0, 1, 51, 0},  // outside the square
      // The square's edges, each the last offset that is close and the first that is not.
      {0, 0, 50, 0, 1, 57, 0},
      {0, 0, -50, 0, 1, -57, 0},
      {0, 0, -51, 0, 1, -51, 0},
      {0, 0, 0, 50, 1, 0, 57},
      {0, 0, 0, 51, 1, 0, 51},
      {0, 0, 0, -50, 1, 0, -57},
      {0, 0, 0, -51, 1, 0, -51},
      {0, 0, 50, 51, 1, 50, 51},
      {0, 0, 0, 0, 1, 0, 0},        // on the player: d = 0
      {0, 0, 30, 0, 0, 30, 0},      // eaten
      {990, 0, 995, 0, 1, 969, 0},  // over the wall, thrown past the player
      {990, 990, 1000, 1000, 1, 990, 990},
      {-990, -990, -995, -995, 1, -1000, -1000},  // exactly on the wall stays
  };
  for (const auto& c : cases) {
    state() = {};
    state().flee_speed = 7;
    state().player_x = c.player_x;
    state().player_y = c.player_y;
    for (int i = 0; i < game::rak_count; ++i) {
      state().rak_x[i] = -900;  // far from every player position below
      state().rak_y[i] = 900;
    }
    state().rak_x[3] = c.rak_x;
    state().rak_y[3] = c.rak_y;
    state().rak_alive[3] = c.alive;
    run([] { game::move_raks(); });
    EXPECT_EQ(state().rak_x[3], c.end_x) << c.rak_x << "," << c.rak_y;
    EXPECT_EQ(state().rak_y[3], c.end_y) << c.rak_x << "," << c.rak_y;
    EXPECT_EQ(state().rak_x[0], -900);
  }
}

}  // namespace
