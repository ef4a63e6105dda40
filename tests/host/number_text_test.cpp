/*
 * Checks the writing and reading of doubles as text. Writing is compared, character for character,
 * with std::to_chars, over chosen edge values and then pseudo-random ones. Reading is checked
 * against a table of accepted and refused texts, then by reading back what std::to_chars wrote.
 */
#include "host/script/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace host {
namespace {

std::string to_chars_text(double value) {
  char text[64];
  // to_chars writes no terminating zero, so the string ends at the pointer it returns.
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// The web build cannot use std::to_chars, so the helper must agree with it
// wherever the native build can check.
TEST(number_text, WritesWhatToCharsWrites) {
  const double cases[] = {0.0,
                          -0.0,
                          1.0,
                          -2.5,
                          0.1,
                          1.5707963267948966,
                          100000.0,
                          120000.0,
                          1e21,
                          1.25e-7,
                          0.0001,
                          0.00012345,
                          123456789012345680.0,
                          5e-324,
                          std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::min(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
  for (const double value : cases) {
    EXPECT_EQ(shortest_text(value), to_chars_text(value)) << to_chars_text(value);
  }
  // Random bit patterns spread over the whole range of exponents, and the fixed seed gives the
  // same ones on each run.
  std::mt19937_64 bits(20261222);
  for (int i = 0; i < 20000; ++i) {
    const double value = std::bit_cast<double>(bits());
    if (std::isnan(value)) continue;
    ASSERT_EQ(shortest_text(value), to_chars_text(value));
  }
  std::mt19937_64 angles(7);
  std::uniform_real_distribution<double> turn(-7.0, 7.0);
  for (int i = 0; i < 10000; ++i) {
    const double value = turn(angles);
    ASSERT_EQ(shortest_text(value), to_chars_text(value));
  }
}

TEST(number_text, ReadsWhatFromCharsReads) {
  struct row {
    const char* text;
    std::optional<double> value;
  };
  // The whole text must be a number: a space on either side, a plus sign or leftover characters
  // refuse it, and so does 1e999, which is too large for a double.
  const row rows[] = {
      {"1", 1.0},
      {"0.25", 0.25},
      {"-3", -3.0},
      {"1e3", 1000.0},
      {".5", 0.5},
      {"2.", 2.0},
      {"", std::nullopt},
      {"-", std::nullopt},
      {" 1", std::nullopt},
      {"+1", std::nullopt},
      {"1 ", std::nullopt},
      {"0x10", std::nullopt},
      {"1e999", std::nullopt},
      {"abc", std::nullopt},
      {"1.5.", std::nullopt},
  };
  for (const row& r : rows) {
    EXPECT_EQ(read_double(r.text), r.value) << '"' << r.text << '"';
  }
  std::mt19937_64 bits(99);
  for (int i = 0; i < 20000; ++i) {
    const double value = std::bit_cast<double>(bits());
    // A NaN equals nothing, itself included, so it could not pass the comparison below.
    if (!std::isfinite(value)) continue;
    ASSERT_EQ(read_double(to_chars_text(value)), value);
  }
}

}  // namespace
}  // namespace host
