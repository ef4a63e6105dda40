#include "host/input/pacing.h"

#include <gtest/gtest.h>

namespace host::input {
namespace {

constexpr uint64_t ms = 1'000'000;

class pacing : public ::testing::Test {
 protected:
  // Wall time starts far from virtual time: only their differences count.
  static constexpr uint64_t wall_start = 7'000'000 * ms;
  pacer pace{{4 * ms, 50 * ms, 250 * ms}};
};

TEST_F(pacing, SleepsOnceThePcIsAheadByEnough) {
  EXPECT_EQ(pace.sleep_needed(0, wall_start), 0u);
  struct row {
    uint64_t virtual_time, wall_time, sleep;
  };
  const row rows[] = {
      {1 * ms, 0, 0},                // 1 ms ahead: not worth a sleep yet
      {3 * ms, 0, 0},                //
      {4 * ms, 0, 4 * ms},           // sleeps up to the virtual time
      {10 * ms, 4 * ms, 6 * ms},     //
      {10 * ms, 10 * ms, 0},         // in step
      {200 * ms, 10 * ms, 50 * ms},  // far ahead: in pieces
      {200 * ms, 60 * ms, 50 * ms},  //
  };
  for (const row& r : rows) {
    EXPECT_EQ(pace.sleep_needed(r.virtual_time, wall_start + r.wall_time), r.sleep)
        << "virtual " << r.virtual_time / ms << " ms, wall " << r.wall_time / ms << " ms";
  }
}

TEST_F(pacing, ALittleBehindCatchesUpWithoutSleeping) {
  pace.sleep_needed(0, wall_start);
  EXPECT_EQ(pace.sleep_needed(10 * ms, wall_start + 200 * ms), 0u);  // 190 ms behind
  EXPECT_EQ(pace.sleep_needed(150 * ms, wall_start + 201 * ms), 0u);
  EXPECT_EQ(pace.sleep_needed(205 * ms, wall_start + 201 * ms), 4 * ms);  // caught up
}

TEST_F(pacing, AfterAStallItStartsAfreshInsteadOfRacing) {
  pace.sleep_needed(0, wall_start);
  pace.sleep_needed(100 * ms, wall_start + 100 * ms);
  // The process was stopped for two seconds.
  EXPECT_EQ(pace.sleep_needed(101 * ms, wall_start + 2'100 * ms), 0u);
  // From here virtual and wall time run together again: ahead means sleep.
  EXPECT_EQ(pace.sleep_needed(111 * ms, wall_start + 2'100 * ms), 10 * ms);
}

TEST(pacer, ByDefaultAStallIsMoreThanAQuarterSecondBehind) {
  // Behind by the lag given, then 10 ms ahead of where it was: after a stall
  // the pacer starts afresh and sleeps those 10 ms; short of one it is still
  // catching up and does not sleep.
  const struct {
    uint64_t lag;
    uint64_t sleep_after;
  } cases[] = {{250 * ms, 0}, {250 * ms + 1, 10 * ms}};
  for (const auto& c : cases) {
    pacer pace;
    constexpr uint64_t wall_start = 7'000'000 * ms;
    pace.sleep_needed(0, wall_start);
    EXPECT_EQ(pace.sleep_needed(100 * ms, wall_start + 100 * ms + c.lag), 0u);
    EXPECT_EQ(pace.sleep_needed(110 * ms, wall_start + 100 * ms + c.lag), c.sleep_after)
        << c.lag << " ns behind";
  }
}

// Sound is fed up to where wall time has come: after a long pixel loop at a
// slow speed the machine is far ahead, and waits there.
TEST_F(pacing, VirtualTimeReachedStopsAtWallTimeWhileThePcIsAhead) {
  EXPECT_EQ(pace.virtual_time_reached(30 * ms, wall_start), 30 * ms);  // not yet in step
  pace.sleep_needed(0, wall_start);
  struct row {
    uint64_t virtual_time, wall_time, reached;
  };
  const row rows[] = {
      {900 * ms, 0, 0},                 // a slow fill: far ahead
      {900 * ms, 400 * ms, 400 * ms},   // waiting
      {900 * ms, 950 * ms, 900 * ms},   // wall time has passed it
      {1000 * ms, 950 * ms, 950 * ms},  //
  };
  for (const row& r : rows) {
    EXPECT_EQ(pace.virtual_time_reached(r.virtual_time, wall_start + r.wall_time), r.reached)
        << "virtual " << r.virtual_time / ms << " ms, wall " << r.wall_time / ms << " ms";
  }
}

TEST(interval_timer, IsDueOnceAPeriodAndSkipsWhatADelayMissed) {
  interval_timer timer(16 * ms);
  EXPECT_TRUE(timer.due(1'000 * ms));
  EXPECT_FALSE(timer.due(1'015 * ms));
  EXPECT_TRUE(timer.due(1'017 * ms));  // late by 1 ms: the next keeps the beat
  EXPECT_FALSE(timer.due(1'031 * ms));
  EXPECT_TRUE(timer.due(1'032 * ms));
  EXPECT_TRUE(timer.due(1'500 * ms));  // after a stall: one, not thirty
  EXPECT_FALSE(timer.due(1'515 * ms));
  EXPECT_TRUE(timer.due(1'516 * ms));
}

}  // namespace
}  // namespace host::input
