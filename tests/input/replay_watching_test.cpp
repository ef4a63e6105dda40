#include "host/input/replay_watching.h"

#include <gtest/gtest.h>

#include "usb_usages.h"

namespace host::input {
namespace {

TEST(replay_watching, AWatchStartsAtItsOwnPace) {
  EXPECT_EQ(own_watch_rate, 1000u);
}

// Rates in thousandths of the replay's own pace: an eighth to sixteen
// times, doubling at each step, held at both ends.
TEST(replay_watching, RatesStepByDoublingFromAnEighthToSixteenTimes) {
  struct row {
    uint32_t rate, faster, slower;
  };
  const row rows[] = {
      {125, 250, 125},        // the slowest: slower stays
      {250, 500, 125},        //
      {500, 1000, 250},       //
      {1000, 2000, 500},      // its own pace
      {2000, 4000, 1000},     //
      {4000, 8000, 2000},     //
      {8000, 16000, 4000},    //
      {16000, 16000, 8000},   // the fastest: faster stays
      {1500, 2000, 1000},     // between two: the next one either way
      {124, 125, 125},        // below the range: into it
      {16001, 16000, 16000},  // above it: into it
  };
  for (const row& r : rows) {
    EXPECT_EQ(faster_watch_rate(r.rate), r.faster) << "faster from " << r.rate;
    EXPECT_EQ(slower_watch_rate(r.rate), r.slower) << "slower from " << r.rate;
  }
}

TEST(replay_watching, FromTheSlowestToTheFastestInSevenSteps) {
  uint32_t rate = 125;
  int steps = 0;
  while (faster_watch_rate(rate) != rate) {
    rate = faster_watch_rate(rate);
    ++steps;
  }
  EXPECT_EQ(rate, 16000u);
  EXPECT_EQ(steps, 7);
}

TEST(replay_watching, BackGoesTenPassesButNotBeforeTheStart) {
  struct row {
    uint32_t pass, back;
  };
  const row rows[] = {
      {0, 0},  {1, 0},     {9, 0}, {10, 0},  // within ten of the start: the start
      {11, 1},                               // the first that lands after it
      {12, 2}, {500, 490},
  };
  for (const row& r : rows) {
    EXPECT_EQ(pass_back_from(r.pass), r.back) << "back from pass " << r.pass;
  }
}

TEST(replay_watching, KeysWhileWatching) {
  struct row {
    uint16_t usage;
    watch_action action;
  };
  const row rows[] = {
      {usb::right, watch_action::step}, {0x37, watch_action::step},  // .
      {usb::left, watch_action::back},  {0x36, watch_action::back},  // ,
      {0x4A, watch_action::from_start},                              // Home
      {0x2E, watch_action::faster},                                  // = and +
      {0x57, watch_action::faster},                                  // the pad's +
      {0x2D, watch_action::slower},                                  // -
      {0x56, watch_action::slower},                                  // the pad's -
      {usb::up, watch_action::none},    {usb::down, watch_action::none},
      {usb::space, watch_action::none}, {usb::escape, watch_action::none},
      {0x4D, watch_action::none},  // End
      {0x38, watch_action::none},  // /
  };
  for (const row& r : rows) {
    EXPECT_EQ(watch_action_for_usage(r.usage), r.action) << "usage 0x" << std::hex << r.usage;
  }
}

}  // namespace
}  // namespace host::input
