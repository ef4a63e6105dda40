/*
 * Compares elapsed virtual and wall time from a shared anchor to find sleeps, and schedules
 * periodic work by wall time.
 */
#include "host/input/pacing.h"

#include <algorithm>

namespace host::input {

uint64_t pacer::sleep_needed(uint64_t virtual_now, uint64_t wall_now) {
  // Virtual time that went backwards would underflow the subtraction below, so it sets a new
  // anchor.
  if (!virtual_anchor_ || virtual_now < *virtual_anchor_) {
    virtual_anchor_ = virtual_now;
    wall_anchor_ = wall_now;
    return 0;
  }
  const uint64_t wall_due = wall_anchor_ + (virtual_now - *virtual_anchor_);
  if (wall_now > wall_due + settings_.most_lag) {
    virtual_anchor_ = virtual_now;
    wall_anchor_ = wall_now;
    return 0;
  }
  if (wall_due < wall_now + settings_.least_sleep) {
    return 0;
  }
  // With virtual time 80 ms and wall time 10 ms past the anchor, 70 ms remain, cut to 50 by
  // default.
  return std::min(wall_due - wall_now, settings_.longest_sleep);
}

uint64_t pacer::virtual_time_reached(uint64_t virtual_now, uint64_t wall_now) const {
  if (!virtual_anchor_ || virtual_now < *virtual_anchor_) return virtual_now;
  const uint64_t reached =
      *virtual_anchor_ + (wall_now > wall_anchor_ ? wall_now - wall_anchor_ : 0);
  return std::min(virtual_now, reached);
}

bool interval_timer::due(uint64_t wall_now) {
  if (next_ && wall_now < *next_) {
    return false;
  }
  // With period 16 and next 100, a call at 105 gives 116, but one at 120 gives 136.
  next_ = next_ && wall_now < *next_ + period_ ? *next_ + period_ : wall_now + period_;
  return true;
}

}  // namespace host::input
