// The machine's own time. Every costed operation advances it by a fixed cost,
// so runs are deterministic and the game's speed is the modelled machine's.
#pragma once

#include <cstdint>

namespace pc::model {

// What each kind of operation costs, in virtual nanoseconds on a machine of
// speed 1. The defaults give about 10 passes a second at the starting view.
struct operation_costs {
  uint32_t port_write = 0;
  uint32_t port_read = 0;
  uint32_t video_write = 0;
  uint32_t bios_call = 0;
  uint32_t dos_call = 0;
  static operation_costs defaults();
};

class virtual_clock {
 public:
  virtual_clock(double speed, uint64_t slice_nanoseconds);

  uint64_t now() const { return now_; }
  // Advances by the cost of one operation, scaled by the machine speed.
  void charge_port_write() { advance(costs_.port_write); }
  void charge_port_read() { advance(costs_.port_read); }
  void charge_video_write() { advance(costs_.video_write); }
  void charge_bios_call() { advance(costs_.bios_call); }
  void charge_dos_call() { advance(costs_.dos_call); }
  // Advances by a wall-clock duration that the machine speed does not scale
  // (a timed wait).
  void advance(uint64_t nanoseconds) { now_ += nanoseconds; }

  // True once per slice of virtual time that has been passed since the
  // previous true answer.
  bool slice_due() {
    if (now_ < next_slice_) return false;
    skip_passed_slices();
    return true;
  }

  const operation_costs& costs() const { return costs_; }

 private:
  void skip_passed_slices();

  operation_costs costs_;
  uint64_t now_ = 0;
  uint64_t slice_ = 0;
  uint64_t next_slice_ = 0;
};

}  // namespace pc::model
