// The naive square wave, each sample the speaker's level at its moment: the
// reference the window's band-limited wave is measured against, whose
// harmonics above the Nyquist frequency fold back as false tones.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace host::window {

class square_wave {
 public:
  square_wave(int sample_rate, int16_t amplitude) : rate_(sample_rate), amplitude_(amplitude) {}

  // The speaker starts a tone (hertz > 0) or falls silent (0) at `time`, in
  // virtual nanoseconds; times never go back.
  void change(uint64_t time, uint16_t hertz);
  // Appends the samples from the last one made up to `time`.
  void render_until(uint64_t time, std::vector<int16_t>& samples);

  int sample_rate() const { return rate_; }

 private:
  struct tone {
    uint64_t first_sample;
    uint16_t hertz;
  };
  uint64_t sample_at(uint64_t time) const;

  int rate_;
  int16_t amplitude_;
  uint64_t next_sample_ = 0;
  tone current_{0, 0};
  std::deque<tone> pending_;
};

}  // namespace host::window
