/*
 * Pins the edge cases of the 16-bit helpers, where results wrap modulo 65536 instead of saturating
 * or failing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "display/numbers.h"

namespace {

struct truncation_case {
  double value;
  int16_t expected;
};

TEST(truncate_16, TruncatesTowardZeroAndKeepsTheLow16Bits) {
  // 40000.7 becomes 40000, then 40000 - 65536 = -25536; infinity and NaN have no integer part and
  // give 0.
  const truncation_case cases[] = {
      {-9.99, -9},
      {19.99, 19},
      {-0.5, 0},
      {32767.9, 32767},
      {32768.0, -32768},
      {40000.7, -25536},
      {-40000.7, 25536},
      {65536.0 * 3 + 5.5, 5},
      {4294967296.0 + 7, 7},
      {-4294967296.0 - 7, -7},
      {1e300, 0},
      {std::numeric_limits<double>::infinity(), 0},
      {std::nan(""), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(game::truncate16(c.value), c.expected) << c.value;
  }
}

TEST(arithmetic_16, WrapsAroundLike16BitRegisters) {
  EXPECT_EQ(game::add16(32767, 1), -32768);
  EXPECT_EQ(game::sub16(-32768, 1), 32767);
  EXPECT_EQ(game::mul16(300, 300), static_cast<int16_t>(90000 - 65536));
  // 32768 does not fit, so it wraps back to -32768, as in the division by -1 below.
  EXPECT_EQ(game::neg16(-32768), -32768);
  EXPECT_EQ(game::div16(-7, 2), -3);
  EXPECT_EQ(game::div16(-32768, -1), -32768);
  EXPECT_EQ(game::abs16(-5), 5);
}

}  // namespace
