// The PC speaker's square wave without the aliasing of a naive one: every
// edge (a tone's start and stop, each half period) is drawn as a band-limited
// step, the step response of a Kaiser-windowed sinc low-pass just below the
// Nyquist frequency, so the harmonics above it do not fold back as tones that
// are not the speaker's. The sound comes a fixed `latency` samples late: the
// steps ring both ways.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace host::window {

class band_limited_wave {
 public:
  // Samples an edge reaches on either side.
  static constexpr int half_width = 24;
  static constexpr int latency = half_width;

  band_limited_wave(int sample_rate, int16_t amplitude);

  // The speaker starts a tone (hertz > 0) or falls silent (0) at `time`, in
  // virtual nanoseconds; times never go back. Tones start on a rising edge,
  // as the timer starts them.
  void change(uint64_t time, uint16_t hertz);
  // A new wave begins its samples at `time` instead of at 0.
  void start_at(uint64_t time);
  // Appends the samples from the last one made up to `time`.
  void render_until(uint64_t time, std::vector<int16_t>& samples);

  int sample_rate() const { return rate_; }

 private:
  struct step {
    double position;  // in samples
    double size;      // in sample units of the amplitude
  };
  struct tone_change {
    double position;
    uint16_t hertz;
  };
  double position_of(uint64_t time) const;
  // The first sample at or after `time`.
  uint64_t sample_at(uint64_t time) const;
  void add_edges_before(double position);
  void add_step(double position, double level);

  int rate_;
  double amplitude_;
  uint64_t next_sample_ = 0;
  std::deque<tone_change> changes_;
  // The tone now sounding: its start, half period and next edge.
  uint16_t hertz_ = 0;
  double tone_start_ = 0;
  double half_period_ = 0;
  uint64_t next_edge_ = 0;
  double level_ = 0;          // after every step made so far
  double settled_level_ = 0;  // after the steps no sample to come can reach
  std::deque<step> steps_;    // the steps still ringing, in order
};

}  // namespace host::window
