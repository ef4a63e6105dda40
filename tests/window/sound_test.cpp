#include "square_wave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>

#include "host/window/band_limited_wave.h"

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

// A wave made in slices of a third of a millisecond equals the same wave
// made at once.
template <typename Wave>
void expect_slices_to_make_the_whole() {
  Wave whole(rate, loud);
  Wave sliced(rate, loud);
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

TEST(square_wave, SoundMadeSliceBySliceEqualsSoundMadeAtOnce) {
  expect_slices_to_make_the_whole<square_wave>();
}

// How far a steady tone's spectrum below `audible` hertz lies from the ideal
// square wave's (odd harmonics of 4/(pi n) of the amplitude, nothing else), as
// a fraction of the ideal's energy. `samples` hold whole periods of the
// sampled tone, so every component falls on a bin of their transform.
double spectrum_error(const std::vector<int16_t>& samples, int sample_rate, int hertz,
                      double amplitude, double audible) {
  const std::size_t n = samples.size();
  double error = 0, ideal_energy = 0;
  for (std::size_t k = 1; k < n / 2; ++k) {
    const double frequency = static_cast<double>(k) * sample_rate / static_cast<double>(n);
    if (frequency >= audible) break;
    std::complex<double> sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
      sum += static_cast<double>(samples[i]) *
             std::polar(1.0, -2 * std::numbers::pi * static_cast<double>(k * i % n) /
                                 static_cast<double>(n));
    }
    const double level = 2 * std::abs(sum) / static_cast<double>(n);
    const double harmonic = frequency / hertz;
    const auto order = std::lround(harmonic);
    const bool odd_harmonic =
        std::abs(harmonic - static_cast<double>(order)) < 1e-9 && order % 2 == 1;
    const double ideal =
        odd_harmonic ? 4 * amplitude / (std::numbers::pi * static_cast<double>(order)) : 0;
    error += (level - ideal) * (level - ideal);
    ideal_energy += ideal * ideal;
  }
  return error / ideal_energy;
}

TEST(band_limited_wave, FoldsBackFarLessThanANaiveSquare) {
  // Below 16 kHz, where what folds back above the Nyquist frequency is
  // heard: inharmonic tones at 48 kHz, wrong harmonics where the period is a
  // whole number of samples (700 Hz at 44.1 kHz).
  for (const int sampling : {44100, 48000}) {
    for (const uint16_t hertz : {uint16_t{700}, uint16_t{600}}) {
      SCOPED_TRACE(std::to_string(sampling) + " Hz sampling, " + std::to_string(hertz) +
                   " Hz tone");
      const std::size_t period =
          static_cast<std::size_t>(sampling / std::gcd(sampling, int{hertz}));
      const auto steady = [&](auto wave) {
        wave.change(0, hertz);
        std::vector<int16_t> samples;
        wave.render_until(1'000 * ms, samples);
        return std::vector<int16_t>(samples.begin() + sampling / 10,
                                    samples.begin() + sampling / 10 + static_cast<long>(period));
      };
      const double naive =
          spectrum_error(steady(square_wave(sampling, loud)), sampling, hertz, loud, 16000);
      const double limited =
          spectrum_error(steady(band_limited_wave(sampling, loud)), sampling, hertz, loud, 16000);
      EXPECT_LT(limited, naive / 100) << naive << " " << limited;
      EXPECT_LT(limited, 1e-6);  // 60 dB down
    }
  }
}

TEST(band_limited_wave, ABeepSoundsForItsFiveMillisecondsAndThenIsSilent) {
  band_limited_wave wave(rate, loud);
  wave.change(1 * ms, 700);
  wave.change(6 * ms, 0);
  std::vector<int16_t> samples;
  wave.render_until(12 * ms, samples);
  ASSERT_EQ(samples.size(), 576u);
  // Each edge rings for half_width samples each way, all of it latency late.
  const int ring = band_limited_wave::half_width;
  const int first = 48 + band_limited_wave::latency - ring;
  const int last = 288 + band_limited_wave::latency + ring;
  for (int i = 0; i < static_cast<int>(samples.size()); ++i) {
    if (i < first || i >= last) {
      EXPECT_EQ(samples[static_cast<std::size_t>(i)], 0) << i;
    }
  }
  const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
  EXPECT_GT(*high, loud * 95 / 100);
  EXPECT_LT(*high, loud * 125 / 100);
  EXPECT_LT(*low, -loud * 95 / 100);
  EXPECT_GT(*low, -loud * 125 / 100);
  // The tone's 3.5 periods: seven edges, each one sign change.
  int changes = 0;
  int sign = 0;
  for (const int16_t s : samples) {
    const int now = s > loud / 2 ? 1 : s < -loud / 2 ? -1 : 0;
    if (now != 0 && now != sign) {
      ++changes;
      sign = now;
    }
  }
  EXPECT_EQ(changes, 4 + 3);
}

TEST(band_limited_wave, SoundMadeSliceBySliceEqualsSoundMadeAtOnce) {
  expect_slices_to_make_the_whole<band_limited_wave>();
}

}  // namespace
}  // namespace host::window
