#include "host/window/square_wave.h"

#include <gtest/gtest.h>

namespace host::window {
namespace {

constexpr int rate = 48000;
constexpr int16_t loud = 1000;
constexpr uint64_t ms = 1'000'000;

// Runs of equal samples, as (value, length).
std::vector<std::pair<int16_t, int>> runs(const std::vector<int16_t>& samples) {
  std::vector<std::pair<int16_t, int>> result;
  for (const int16_t s : samples) {
    if (result.empty() || result.back().first != s) {
      result.emplace_back(s, 0);
    }
    ++result.back().second;
  }
  return result;
}

TEST(square_wave, ABeepIsASquareWaveForItsFiveMilliseconds) {
  struct row {
    uint16_t hertz;
    std::vector<std::pair<int16_t, int>> expected;
  };
  // 5 ms at 48 kHz is 240 samples, starting 1 ms (48 samples) in.
  const std::vector<row> rows = {
      {600,
       {{0, 48},
        {loud, 40},
        {-loud, 40},
        {loud, 40},
        {-loud, 40},
        {loud, 40},
        {-loud, 40},
        {0, 192}}},
      {700,
       {{0, 48},
        {loud, 35},
        {-loud, 34},
        {loud, 34},
        {-loud, 35},
        {loud, 34},
        {-loud, 34},
        {loud, 34},
        {0, 192}}},
  };
  for (const row& r : rows) {
    square_wave wave(rate, loud);
    wave.change(1 * ms, r.hertz);
    wave.change(6 * ms, 0);
    std::vector<int16_t> samples;
    wave.render_until(10 * ms, samples);
    EXPECT_EQ(samples.size(), 480u);
    EXPECT_EQ(runs(samples), r.expected) << r.hertz << " Hz";
  }
}

TEST(square_wave, SoundMadeSliceBySliceEqualsSoundMadeAtOnce) {
  square_wave whole(rate, loud);
  square_wave sliced(rate, loud);
  const std::pair<uint64_t, uint16_t> changes[] = {
      {1'234'567, 600}, {6'234'567, 0}, {6'300'001, 700}, {11'300'001, 0}, {20'000'000, 1000}};
  for (const auto& [time, hertz] : changes) whole.change(time, hertz);
  std::vector<int16_t> expected;
  whole.render_until(25 * ms, expected);

  std::vector<int16_t> got;
  std::size_t next = 0;
  for (uint64_t now = 0; now <= 25 * ms; now += 333'333) {
    while (next < std::size(changes) && changes[next].first <= now) {
      sliced.change(changes[next].first, changes[next].second);
      ++next;
    }
    sliced.render_until(now, got);
  }
  sliced.render_until(25 * ms, got);
  EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace host::window
