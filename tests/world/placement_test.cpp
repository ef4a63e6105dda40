/*
 * Pins the random generator's exact sequence and the object positions that place_objects draws
 * from it. The placement tests run from the generator's starting state and never set it, so an
 * extra, missing or reordered draw shifts the expected numbers. The last test also compares the
 * final state, which catches a change in the number of draws even where the positions still look
 * right.
 */
#include <gtest/gtest.h>

#include "display/random.h"
#include "game_test.h"
#include "world/placement.h"

namespace {

using placement_test = game_test;

TEST_F(placement_test, GeneratorStartsFromOneAndScales) {
  EXPECT_EQ(game::next_random(), 346);
  EXPECT_EQ(game::next_random(), 130);
  game::random_state = 1;
  for (int i = 0; i < 1000; ++i) {
    // The 15-bit value is at most 32767, so scaling it to a range of 1 gives 0 every time.
    EXPECT_EQ(game::random_below(1), 0);
  }
  // A scaling, not a remainder: of 2 it is the top bit of the 15-bit value.
  struct scaling_case {
    uint32_t state;
    int16_t value, below_2, below_1000;
  };
  // The scaled result is value * n / 32768, rounded down: 15301 * 1000 / 32768 is 466.9, so 466,
  // and 32421 * 2 / 32768 is 1.98, so 1.
  const scaling_case cases[] = {
      {0u, 0, 0, 0}, {12345u, 15301, 0, 466}, {0x80000000u, 0, 0, 0}, {0xFFFFFFFFu, 32421, 1, 989}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "state " << c.state);
    // Every draw moves the state on, so it is set again before each of the three calls to make
    // them start from the same value.
    game::random_state = c.state;
    EXPECT_EQ(game::next_random(), c.value);
    game::random_state = c.state;
    EXPECT_EQ(game::random_below(2), c.below_2);
    game::random_state = c.state;
    EXPECT_EQ(game::random_below(1000), c.below_1000);
  }
}

TEST_F(placement_test, FirstObjectOfEveryKindLiesWhereTheGeneratorPutsIt) {
  run([] { game::place_objects(); });
  const game::game_record& s = state();
  struct expected_position {
    const char* kind;
    int16_t x, y;
    int16_t actual_x, actual_y;
  };
  // The table copies the coordinates, so it must be built after place_objects has run. Lif 0
  // follows from the first two values, 346 and 130: scaled to 1500 they give 15 and 5, and less
  // 500 that is -485, -495.
  const expected_position cases[] = {
      {"lif 0", -485, -495, s.lif_x[0], s.lif_y[0]}, {"lif 1", 2, -451, s.lif_x[1], s.lif_y[1]},
      {"korg", 50, -339, s.korg_x[0], s.korg_y[0]},  {"worm", 697, -449, s.worm_x[0], s.worm_y[0]},
      {"rak", 677, -102, s.rak_x[0], s.rak_y[0]},    {"v1", 650, -162, s.v1_x[0], s.v1_y[0]},
      {"v2", -226, 273, s.v2_x[0], s.v2_y[0]},       {"tel", 467, 824, s.tel_x[0], s.tel_y[0]},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.actual_x, c.x) << c.kind;
    EXPECT_EQ(c.actual_y, c.y) << c.kind;
  }
}

TEST_F(placement_test, EveryCoordinateInRangeAndAllPreyAlive) {
  run([] { game::place_objects(); });
  const game::game_record& s = state();
  const auto in_range = [](const int16_t* values, int count) {
    for (int i = 0; i < count; ++i) {
      // A scaled range of 1500 shifted down by 500 runs from -500 to 999, both ends included.
      if (values[i] < -500 || values[i] > 999) return false;
    }
    return true;
  };
  EXPECT_TRUE(in_range(s.lif_x, game::lif_count) && in_range(s.lif_y, game::lif_count));
  EXPECT_TRUE(in_range(s.tel_x, game::tel_count) && in_range(s.tel_y, game::tel_count));
  for (int i = 0; i < game::worm_count; ++i) EXPECT_EQ(s.worm_alive[i], 1);
  for (int i = 0; i < game::rak_count; ++i) EXPECT_EQ(s.rak_alive[i], 1);
  // Two values per object, 1685 objects: the generator's state after 3370
  // values from its image state.
  EXPECT_EQ(game::random_state, 0x2A3D74E7u);
}

}  // namespace
