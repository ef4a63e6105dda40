#include "pc/model/virtual_clock.h"

#include <cmath>
#include <limits>

namespace pc::model {

operation_costs operation_costs::defaults() {
  operation_costs costs;
  costs.port_write = 500;
  costs.port_read = 500;
  costs.video_write = 200;
  costs.bios_call = 5'000;
  costs.dos_call = 15'000;
  return costs;
}

namespace {

// A cost on a machine of the given speed, to the nearest nanosecond.
uint32_t scaled(uint32_t cost, double speed) {
  const double nanoseconds = std::round(cost / speed);
  constexpr double most = std::numeric_limits<uint32_t>::max();
  return nanoseconds >= most ? std::numeric_limits<uint32_t>::max()
                             : static_cast<uint32_t>(nanoseconds);
}

}  // namespace

virtual_clock::virtual_clock(double speed, uint64_t slice_nanoseconds)
    : slice_(slice_nanoseconds > 0 ? slice_nanoseconds : 1), next_slice_(slice_) {
  if (!(speed > 0) || !std::isfinite(speed)) speed = 1.0;  // the machine rejects these first
  const operation_costs base = operation_costs::defaults();
  costs_.port_write = scaled(base.port_write, speed);
  costs_.port_read = scaled(base.port_read, speed);
  costs_.video_write = scaled(base.video_write, speed);
  costs_.bios_call = scaled(base.bios_call, speed);
  costs_.dos_call = scaled(base.dos_call, speed);
}

// Moves the next slice past now, over every slice that has gone by.
void virtual_clock::skip_passed_slices() {
  next_slice_ += (now_ - next_slice_) / slice_ * slice_ + slice_;
}

}  // namespace pc::model
