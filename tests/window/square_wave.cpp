#include "square_wave.h"

namespace host::window {

namespace {
constexpr uint64_t nanoseconds_per_second = 1'000'000'000;
}

// The first sample at or after `time`.
uint64_t square_wave::sample_at(uint64_t time) const {
  const auto rate = static_cast<uint64_t>(rate_);
  return time / nanoseconds_per_second * rate +
         ((time % nanoseconds_per_second) * rate + nanoseconds_per_second - 1) /
             nanoseconds_per_second;
}

void square_wave::change(uint64_t time, uint16_t hertz) {
  pending_.push_back({sample_at(time), hertz});
}

void square_wave::render_until(uint64_t time, std::vector<int16_t>& samples) {
  const uint64_t end = sample_at(time);
  const auto rate = static_cast<uint64_t>(rate_);
  for (; next_sample_ < end; ++next_sample_) {
    while (!pending_.empty() && pending_.front().first_sample <= next_sample_) {
      current_ = pending_.front();
      pending_.pop_front();
    }
    if (current_.hertz == 0) {
      samples.push_back(0);
      continue;
    }
    // The timer starts each tone on a rising edge; a half period later the
    // output falls.
    const uint64_t half_periods =
        (next_sample_ - current_.first_sample) * 2 * current_.hertz / rate;
    samples.push_back(half_periods % 2 == 0 ? amplitude_ : static_cast<int16_t>(-amplitude_));
  }
}

}  // namespace host::window
