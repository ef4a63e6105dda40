// Keeping wall time in step with the machine's virtual time, and the timers
// that schedule work by wall time. Pure arithmetic: the caller passes the
// times in (nanoseconds), so it can be tested without a clock.
#pragma once

#include <cstdint>
#include <optional>

namespace host::input {

struct pacing_settings {
  // Sleep only once the PC is this far ahead, so that sleeps are few.
  uint64_t least_sleep = 4'000'000;
  // Never sleep longer than this at once, so that the window stays lively.
  uint64_t longest_sleep = 50'000'000;
  // Further behind than this is a stall (the process was stopped, the host
  // was busy): start afresh from now instead of racing to catch up.
  uint64_t most_lag = 250'000'000;
};

class pacer {
 public:
  explicit pacer(pacing_settings settings = {}) : settings_(settings) {}

  // How long to sleep at this moment so that wall time does not run behind
  // virtual time; 0 for not yet.
  uint64_t sleep_needed(uint64_t virtual_now, uint64_t wall_now);
  // The virtual time that wall time has reached: `virtual_now`, or earlier
  // while the machine is ahead of wall time and waits for it.
  uint64_t virtual_time_reached(uint64_t virtual_now, uint64_t wall_now) const;

 private:
  pacing_settings settings_;
  // A moment at which virtual and wall time matched.
  std::optional<uint64_t> virtual_anchor_;
  uint64_t wall_anchor_ = 0;
};

// Says when a periodic job (a redraw, an event poll) is due. After a delay
// the next one is a whole period away, not a burst of missed ones.
class interval_timer {
 public:
  explicit interval_timer(uint64_t period) : period_(period) {}
  bool due(uint64_t wall_now);
  void set_period(uint64_t period) { period_ = period; }

 private:
  uint64_t period_;
  std::optional<uint64_t> next_;
};

}  // namespace host::input
