#include "pc/model/virtual_clock.h"

#include <algorithm>
#include <cmath>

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

// A cost on a machine of the given speed, in picoseconds. Costs are kept to
// the whole nanosecond, as the clock always kept them, so that recordings and
// traces keep their timing; one that would lose more than 1 % to that (under
// 50 ns, on the fastest machines) is kept to the picosecond instead, so that
// no cost rounds to nothing.
int64_t scaled(uint32_t cost, double speed) {
  const double nanoseconds = cost / speed;
  if (nanoseconds >= 50) return std::llround(nanoseconds) * 1000;
  return std::max<int64_t>(1, std::llround(nanoseconds * 1000));
}

// Slices longer than this (about eleven days) are taken as this long, so
// that the count down to the next one cannot overflow.
constexpr uint64_t longest_slice_nanoseconds = 1'000'000'000'000'000;

// The count down of the clock running on this thread, and its costs (see
// start_running).
constinit thread_local int64_t running_until_slice = 0;
constinit thread_local std::array<int64_t, 5> running_cost{};

}  // namespace

virtual_clock::virtual_clock(double speed, uint64_t slice_nanoseconds)
    : slice_(std::clamp<uint64_t>(slice_nanoseconds, 1, longest_slice_nanoseconds) * 1000) {
  if (!(speed >= slowest_speed && speed <= fastest_speed)) speed = 1.0;
  const operation_costs base = operation_costs::defaults();
  const auto set = [&](operation what, uint32_t cost) {
    cost_[static_cast<std::size_t>(what)] = scaled(cost, speed);
  };
  set(operation::port_write, base.port_write);
  set(operation::port_read, base.port_read);
  set(operation::video_write, base.video_write);
  set(operation::bios_call, base.bios_call);
  set(operation::dos_call, base.dos_call);
  next_slice_ = slice_;
  until_slice_ = static_cast<int64_t>(slice_);
}

void virtual_clock::start_running() {
  if (running_) return;
  running_until_slice = until_slice_;
  running_cost = cost_;
  running_ = true;
}

void virtual_clock::stop_running() {
  if (!running_) return;
  until_slice_ = running_until_slice;
  running_ = false;
}

void virtual_clock::charge_running(operation what) {
  running_until_slice -= running_cost[index(what)];
}

bool virtual_clock::running_slice_passed() const {
  return running_until_slice <= 0;
}

int64_t virtual_clock::until_slice() const {
  return running_ ? running_until_slice : until_slice_;
}

void virtual_clock::set_until_slice(int64_t value) {
  if (running_) {
    running_until_slice = value;
  } else {
    until_slice_ = value;
  }
}

// Moves the next slice past now, over every slice that has gone by.
void virtual_clock::start_next_slice() {
  const uint64_t now = now_picoseconds();
  next_slice_ += (now - next_slice_) / slice_ * slice_ + slice_;
  set_until_slice(static_cast<int64_t>(next_slice_ - now));
}

}  // namespace pc::model
