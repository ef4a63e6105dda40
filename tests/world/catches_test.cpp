#include <gtest/gtest.h>

#include "game_test.h"
#include "pc/pc.h"
#include "world/catches.h"

namespace {

class catches_test : public game_test {
 protected:
  catches_test() { place_far_away(); }
  // Also revives all worms and raks, so a loop can reuse an index eaten in the case before.
  // Counters, speed and flags stay as they are; each loop resets those it checks.
  void place_far_away() {
    game::game_record& s = state();
    for (int i = 0; i < game::worm_count; ++i) s.worm_x[i] = s.worm_y[i] = 3000;
    for (int i = 0; i < game::rak_count; ++i) s.rak_x[i] = s.rak_y[i] = 3000;
    for (int i = 0; i < game::tel_count; ++i) s.tel_x[i] = s.tel_y[i] = 3000;
    for (int i = 0; i < game::worm_count; ++i) s.worm_alive[i] = 1;
    for (int i = 0; i < game::rak_count; ++i) s.rak_alive[i] = 1;
  }
  std::vector<pc::model::tone_change> tones() { return machine().sound().timeline(); }
};

struct offset_case {
  int16_t dx, dy;
  bool caught;
};

TEST_F(catches_test, WormsAreEatenWithinTenOnEachAxis) {
  const offset_case cases[] = {{10, -10, true}, {-10, 10, true}, {0, 0, true},    {11, 0, false},
                               {-11, 0, false}, {0, 11, false},  {0, -11, false}, {-10, 11, false}};
  for (const auto& c : cases) {
    place_far_away();
    state().worms_eaten = 0;
    state().worm_x[2] = c.dx;
    state().worm_y[2] = c.dy;
    run([] { game::check_catches(); });
    EXPECT_EQ(state().worm_alive[2], c.caught ? 0 : 1) << c.dx << "," << c.dy;
    EXPECT_EQ(state().worms_eaten, c.caught ? 1 : 0);
  }
}

TEST_F(catches_test, RaksAreEatenWithinADiscOfRadiusTwenty) {
  const offset_case cases[] = {{12, 16, true}, {20, 0, true},   {0, -20, true},  {-20, 0, true},
                               {20, 1, false}, {15, 14, false}, {-21, 0, false}, {0, 21, false}};
  for (const auto& c : cases) {
    place_far_away();
    state().raks_eaten = 0;
    state().rak_x[7] = c.dx;
    state().rak_y[7] = c.dy;
    run([] { game::check_catches(); });
    EXPECT_EQ(state().rak_alive[7], c.caught ? 0 : 1) << c.dx << "," << c.dy;
    EXPECT_EQ(state().raks_eaten, c.caught ? 1 : 0);
  }
}

// The cases fit a disc of radius 12 centred on 5,5: 17,5 and -7,5 lie exactly 12 away, 13,13 gives
// 64 + 64 = 128 against 144, and 14,14 gives 162.
TEST_F(catches_test, NetsStopThePlayerInsideTheirOffsetDisc) {
  const offset_case cases[] = {{0, 0, true},   {10, 10, true},  {17, 5, true},
                               {-7, 5, true},  {13, 13, true},  {18, 5, false},
                               {-8, 5, false}, {14, 14, false}, {-5, -5, false}};
  for (const auto& c : cases) {
    place_far_away();
    state().speed = 9;
    state().caught_in_net = 0;
    state().tel_x[99] = c.dx;
    state().tel_y[99] = c.dy;
    run([] { game::check_catches(); });
    EXPECT_EQ(state().speed, c.caught ? 0 : 9) << c.dx << "," << c.dy;
    EXPECT_EQ(state().caught_in_net, c.caught ? 1 : 0);
  }
}

TEST_F(catches_test, EatenPreyIsIgnoredEvenOnThePlayer) {
  state().worm_x[0] = state().worm_y[0] = 0;
  state().rak_x[0] = state().rak_y[0] = 0;
  state().worm_alive[0] = 0;
  state().rak_alive[0] = 0;
  run([] { game::check_catches(); });
  EXPECT_EQ(state().worms_eaten + state().raks_eaten, 0);
  EXPECT_TRUE(tones().empty());
}

TEST_F(catches_test, TheLastWormAndRakGiveTwoBeepsAndEndTheGame) {
  state().worms_eaten = 4;
  state().raks_eaten = 19;
  state().worm_x[4] = state().worm_y[4] = 0;
  state().rak_x[19] = state().rak_y[19] = 0;
  run([] { game::check_catches(); });
  EXPECT_EQ(state().all_eaten, 1);
  EXPECT_EQ(state().game_over, 1);
  const auto t = tones();
  // Each beep leaves two entries, the tone and then 0 hertz for silence.
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].hertz, 600);
  EXPECT_EQ(t[1].hertz, 0);
  EXPECT_GE(t[1].time - t[0].time, 5'000'000u);
  EXPECT_LT(t[1].time - t[0].time, 5'100'000u);
  EXPECT_EQ(t[2].hertz, 700);
  EXPECT_EQ(t[3].hertz, 0);
  EXPECT_EQ(machine().sound().hertz(), 0);
}

class game_clock_test : public game_test {};

TEST_F(game_clock_test, TheGameEndsInTheFirstPassAHundredAndEightySecondsOn) {
  struct clock_case {
    uint32_t start;    // seconds since midnight at start_game_clock
    uint32_t elapsed;  // seconds until check_game_clock
    bool over;
  };
  const uint32_t at_10_15_30 = 10 * 3600 + 15 * 60 + 30;
  const uint32_t at_12_58_30 = 12 * 3600 + 58 * 60 + 30;
  const uint32_t at_23_59_00 = 23 * 3600 + 59 * 60;
  const clock_case cases[] = {
      {at_10_15_30, 179, false}, {at_10_15_30, 180, true}, {at_10_15_30, 500, true},
      {at_12_58_30, 179, false}, {at_12_58_30, 180, true}, {at_23_59_00, 179, false},
      {at_23_59_00, 180, true},  {at_23_59_00, 0, false},
  };
  for (const auto& c : cases) {
    // The record is global, so a game_over set by one case would otherwise carry into the next.
    game::game_state = {};
    pc::model::machine_config config;
    config.start_seconds = c.start;
    pc::model::machine clocked(config);
    // Static so that the lambda can read it without a capture; assigned separately because an
    // initialiser would run only for the first case.
    static uint32_t elapsed;
    elapsed = c.elapsed;
    clocked.run([] {
      game::start_game_clock();
      for (uint32_t s = 0; s < elapsed; ++s) pc::delay_ms(1000);
      game::check_game_clock();
      return 0;
    });
    // The end time wraps at midnight: 23:59:00 is 86340, and 86520 % 86400 = 120. That end is
    // smaller than the start, yet the case with 0 seconds elapsed must not be over.
    EXPECT_EQ(game::game_state.end_time, static_cast<int32_t>((c.start + 180) % 86400));
    EXPECT_EQ(game::game_state.game_over, c.over ? 1 : 0) << c.start << "+" << c.elapsed;
  }
}

}  // namespace
