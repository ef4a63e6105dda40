// The PC speaker, kept as a timeline of tone changes in virtual time.
#pragma once

#include <cstdint>
#include <vector>

namespace pc::model {

struct tone_change {
  uint64_t time;   // virtual nanoseconds
  uint16_t hertz;  // 0: silence
};

class speaker {
 public:
  void start(uint64_t time, uint16_t hertz);
  void stop(uint64_t time);
  uint16_t hertz() const { return hertz_; }  // 0 while silent
  const std::vector<tone_change>& timeline() const { return timeline_; }

 private:
  uint16_t hertz_ = 0;
  std::vector<tone_change> timeline_;
};

}  // namespace pc::model
