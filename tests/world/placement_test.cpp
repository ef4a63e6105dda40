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
    EXPECT_EQ(game::random_below(1), 0);
  }
  // A scaling, not a remainder: of 2 it is the top bit of the 15-bit value.
  for (uint32_t state : {0u, 12345u, 0x80000000u, 0xFFFFFFFFu}) {
    game::random_state = state;
    const uint32_t next = state * 22695477u + 1u;
    const int r = static_cast<int>((next >> 16) & 0x7FFF);
    EXPECT_EQ(game::random_below(2), r >= 16384 ? 1 : 0);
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
      if (values[i] < -500 || values[i] > 999) return false;
    }
    return true;
  };
  EXPECT_TRUE(in_range(s.lif_x, game::lif_count) && in_range(s.lif_y, game::lif_count));
  EXPECT_TRUE(in_range(s.tel_x, game::tel_count) && in_range(s.tel_y, game::tel_count));
  for (int i = 0; i < game::worm_count; ++i) EXPECT_EQ(s.worm_alive[i], 1);
  for (int i = 0; i < game::rak_count; ++i) EXPECT_EQ(s.rak_alive[i], 1);
  // Two values per object, 1685 objects.
  uint32_t expected_state = 1;
  for (int i = 0; i < 2 * 1685; ++i) expected_state = expected_state * 22695477u + 1u;
  EXPECT_EQ(game::random_state, expected_state);
}

}  // namespace
