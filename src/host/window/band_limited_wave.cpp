#include "host/window/band_limited_wave.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace host::window {

namespace {

constexpr uint64_t nanoseconds_per_second = 1'000'000'000;
// Table entries per sample of the step response.
constexpr int phases = 256;
constexpr int table_size = 2 * band_limited_wave::half_width * phases + 1;
// The low-pass: cut-off at 0.45 of the sample rate, and a Kaiser window whose
// transition band (about 0.09 of the rate) ends at the Nyquist frequency,
// some 70 dB down.
constexpr double cutoff = 0.45;
constexpr double kaiser_beta = 7.0;

// The modified Bessel function of the first kind, order 0.
double bessel_i0(double x) {
  double sum = 1, term = 1;
  for (int k = 1; k < 50; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
  }
  return sum;
}

// The band-limited unit step from x = -half_width to +half_width samples.
std::array<float, table_size> make_step_table() {
  constexpr int width = band_limited_wave::half_width;
  std::array<double, table_size> kernel{};
  for (int i = 0; i < table_size; ++i) {
    const double x = static_cast<double>(i - width * phases) / phases;
    const double t = 2 * cutoff * x;
    const double sinc = x == 0 ? 1 : std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
    const double r = x / width;
    kernel[static_cast<std::size_t>(i)] =
        sinc * bessel_i0(kaiser_beta * std::sqrt(std::max(0.0, 1 - r * r))) /
        bessel_i0(kaiser_beta);
  }
  // Its running integral by the trapezoid rule, scaled to rise from 0 to 1.
  std::array<double, table_size> integral{};
  for (std::size_t i = 1; i < integral.size(); ++i) {
    integral[i] = integral[i - 1] + (kernel[i - 1] + kernel[i]) / 2;
  }
  std::array<float, table_size> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    table[i] = static_cast<float>(integral[i] / integral.back());
  }
  return table;
}

// The step's value x samples after its edge.
double step_response(double x) {
  static const std::array<float, table_size> table = make_step_table();
  const double at = (x + band_limited_wave::half_width) * phases;
  if (at <= 0) return 0;
  if (at >= table_size - 1) return 1;
  const auto i = static_cast<std::size_t>(at);
  const double fraction = at - static_cast<double>(i);
  return table[i] + (table[i + 1] - table[i]) * fraction;
}

}  // namespace

band_limited_wave::band_limited_wave(int sample_rate, int16_t amplitude)
    : rate_(sample_rate), amplitude_(amplitude) {
  step_response(0);  // the table is made now, not in the middle of a game
}

double band_limited_wave::position_of(uint64_t time) const {
  return static_cast<double>(time) / nanoseconds_per_second * rate_;
}

uint64_t band_limited_wave::sample_at(uint64_t time) const {
  const auto rate = static_cast<uint64_t>(rate_);
  return time / nanoseconds_per_second * rate +
         ((time % nanoseconds_per_second) * rate + nanoseconds_per_second - 1) /
             nanoseconds_per_second;
}

void band_limited_wave::start_at(uint64_t time) {
  next_sample_ = sample_at(time);
}

void band_limited_wave::change(uint64_t time, uint16_t hertz) {
  changes_.push_back({position_of(time), hertz});
}

void band_limited_wave::add_step(double position, double level) {
  if (level != level_) {
    steps_.push_back({position, level - level_});
    level_ = level;
  }
}

void band_limited_wave::add_edges_before(double position) {
  while (hertz_ != 0) {
    const double edge = tone_start_ + static_cast<double>(next_edge_) * half_period_;
    if (edge >= position) return;
    add_step(edge, next_edge_ % 2 == 1 ? -amplitude_ : amplitude_);
    ++next_edge_;
  }
}

void band_limited_wave::render_until(uint64_t time, std::vector<int16_t>& samples) {
  // A change or an edge at a position reaches samples only after it (with the
  // latency), so every sample before `horizon` is now known.
  const double horizon = position_of(time);
  while (!changes_.empty() && changes_.front().position <= horizon) {
    const tone_change next = changes_.front();
    changes_.pop_front();
    add_edges_before(next.position);
    hertz_ = next.hertz;
    if (hertz_ != 0) {
      tone_start_ = next.position;
      half_period_ = rate_ / (2.0 * hertz_);
      next_edge_ = 1;
    }
    add_step(next.position, hertz_ != 0 ? amplitude_ : 0);
  }
  add_edges_before(horizon);

  const uint64_t end = sample_at(time);
  for (; next_sample_ < end; ++next_sample_) {
    const double at = static_cast<double>(next_sample_) - latency;
    while (!steps_.empty() && steps_.front().position <= at - half_width) {
      settled_level_ += steps_.front().size;
      steps_.pop_front();
    }
    double value = settled_level_;
    for (const step& s : steps_) {
      if (s.position >= at + half_width) break;
      value += s.size * step_response(at - s.position);
    }
    samples.push_back(static_cast<int16_t>(std::clamp(std::lround(value), -32768L, 32767L)));
  }
}

}  // namespace host::window
