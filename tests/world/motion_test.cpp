/*
 * Checks single passes of move_player: the step made from heading and speed, the scroll of the
 * view, and the walls that stop both. The fixture sets a 320 by 240 screen, which the expected
 * view positions depend on. Each test writes player, view, heading and speed into the shared game
 * record, runs a pass and reads the record back, so a value that is not rewritten carries over
 * into the next pass.
 */
#include <gtest/gtest.h>

#include "game_test.h"
#include "world/motion.h"

namespace {

class motion_test : public game_test {
 protected:
  motion_test() {
    display().screen_width = 320;
    display().screen_height = 240;
  }
};

// Heading 0 is up and positive angles turn left. At 0.5233 and speed 20 the sides are 9.99 and
// 17.3, so the step is -9, -17. Since 3.14 is just short of half a turn, 19.99 down becomes 19.
TEST_F(motion_test, StepFollowsHeadingAndSpeedTruncatedTowardZero) {
  struct step_case {
    double heading;
    int16_t speed;
    int16_t step_x, step_y;
  };
  const step_case cases[] = {
      {0.0, 20, 0, -20},
      {0.0, -20, 0, 20},
      {0.5233333333333333, 20, -9, -17},
      {0.5233333333333333, 5, -2, -4},
      {3.14, 20, 0, 19},
      {1.5699999999999998, 20, -19, 0},
      {6.28, 20, 0, -19},
      {0.0, 1, 0, -1},
      {0.5233333333333333, 1, 0, 0},
      {1.5699999999999998, -1, 0, 0},
  };
  for (const auto& c : cases) {
    state().player_x = state().player_y = 160;
    state().view_x = state().view_y = 0;
    state().heading = c.heading;
    state().speed = c.speed;
    run([] { game::move_player(); });
    EXPECT_EQ(state().step_x, c.step_x) << c.heading << " " << c.speed;
    EXPECT_EQ(state().step_y, c.step_y) << c.heading << " " << c.speed;
    // The scroll is one more than the step, so it is 1 even when the step is 0.
    EXPECT_EQ(state().scroll_x, std::abs(c.step_x) + 1);
    EXPECT_EQ(state().scroll_y, std::abs(c.step_y) + 1);
  }
}

TEST_F(motion_test, AtRestTheViewCreepsUntilThePlayerIsNearTheMiddle) {
  state().player_x = state().player_y = 100;
  // At a scroll of 1 a pass, 59 needs at least 59 passes; the rest show that the view then stops.
  for (int pass = 0; pass < 100; ++pass) run([] { game::move_player(); });
  // Screen position is player plus view: 159, 119 here, one short of the middle on both axes.
  EXPECT_EQ(state().view_x, 59);
  EXPECT_EQ(state().view_y, 19);
  EXPECT_EQ(state().player_x, 100);
}

TEST_F(motion_test, TheViewLimitIsAWallThatUndoesTheStepOnItsAxisOnly) {
  // Heading a little left of up, at the left wall: x is held, y slides.
  state().player_x = -845;
  state().player_y = 100;
  state().view_x = 1000;
  state().view_y = 20;
  state().heading = 0.5233333333333333;
  state().speed = 20;
  // The player is at screen x 155, left of the middle, so the view would have to go past 1000. The
  // step of -17 still takes y from 100 to 83.
  run([] { game::move_player(); });
  EXPECT_EQ(state().view_x, 1000);
  EXPECT_EQ(state().player_x, -845);
  EXPECT_EQ(state().player_y, 83);

  state().player_x = 1165;  // screen x 165 with the view at -1000
  state().view_x = -1000;
  state().heading = -1.5699999999999998;  // right
  run([] { game::move_player(); });
  EXPECT_EQ(state().view_x, -1000);
  EXPECT_EQ(state().player_x, 1165);
}

TEST_F(motion_test, AViewThatScrollsExactlyToAWallKeepsTheStep) {
  // Each case scrolls the view onto one wall, not past it: the player moves.
  struct wall_case {
    const char* wall;
    double heading;
    int16_t player_x, player_y, view_x, view_y;
    int16_t moved_x, moved_y, wall_x, wall_y;
  };
  // Each view starts one scroll from its wall: a step of 19 scrolls 20, taking 980 to 1000.
  // Heading 0 gives the full step of 20 and scrolls 21, hence 979 for the top.
  const wall_case cases[] = {
      {"left", 1.5699999999999998, -830, 120, 980, 0, -849, 120, 1000, 0},
      {"right", -1.5699999999999998, 1150, 120, -980, 0, 1169, 120, -1000, 0},
      {"top", 0.0, 160, -870, 0, 979, 160, -890, 0, 1000},
      {"bottom", 3.14, 160, 1110, 0, -980, 160, 1129, 0, -1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wall);
    state().heading = c.heading;
    state().speed = 20;
    state().player_x = c.player_x;
    state().player_y = c.player_y;
    state().view_x = c.view_x;
    state().view_y = c.view_y;
    run([] { game::move_player(); });
    EXPECT_EQ(state().view_x, c.wall_x);
    EXPECT_EQ(state().view_y, c.wall_y);
    EXPECT_EQ(state().player_x, c.moved_x);
    EXPECT_EQ(state().player_y, c.moved_y);
  }
}

}  // namespace
