// The machine's own time. Every costed operation advances it by a fixed cost,
// so runs are deterministic and the game's speed is the modelled machine's.
#pragma once

#include <array>
#include <cstdint>

namespace pc::model {

// The kinds of operation that cost time.
enum class operation : uint8_t { port_write, port_read, video_write, bios_call, dos_call };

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

// The machine speeds that the clock keeps exact: from a hundredth of the
// default machine (a pass every ten seconds or so, to watch one frame at a
// time) to a thousand times it (ten thousand passes a virtual second, more
// than any host computes; the cheapest operation then costs 200 ps).
constexpr double slowest_speed = 0.01;
constexpr double fastest_speed = 1000;

class virtual_clock {
 public:
  // A speed outside the range above is taken as 1 (the machine refuses them).
  virtual_clock(double speed, uint64_t slice_nanoseconds);

  // Virtual time since the start, in nanoseconds and in picoseconds.
  uint64_t now() const { return now_picoseconds() / 1000; }
  uint64_t now_picoseconds() const { return next_slice_ - static_cast<uint64_t>(until_slice()); }

  // Advances by a duration that the machine speed does not scale (a timed
  // wait).
  void advance(uint64_t nanoseconds) {
    set_until_slice(until_slice() - static_cast<int64_t>(nanoseconds * 1000));
  }

  // Moves on past every slice of virtual time gone by, so that a slice is
  // heard once however far the clock has gone (`running_slice_passed` says
  // when).
  void start_next_slice();

  // What an operation costs on this machine, in picoseconds.
  uint64_t cost_picoseconds(operation what) const {
    return static_cast<uint64_t>(cost_[index(what)]);
  }

  // The clock of the machine that runs on this thread keeps its count down
  // and its costs in variables of the thread while it runs (from
  // `start_running` to `stop_running`, which nest), not in the object: a
  // variable whose address is never taken cannot be changed by a store of
  // video memory, so the compiler can keep it in a register through the
  // game's pixel loops.
  void start_running();
  void stop_running();
  // For the PC calls, on the running clock: advances by the cost of one
  // operation, scaled by the machine speed (a single subtraction, which also
  // tells whether a slice is due), and `slice_passed`.
  void charge_running(operation what);
  bool running_slice_passed() const;

 private:
  static std::size_t index(operation what) { return static_cast<std::size_t>(what); }
  int64_t until_slice() const;
  void set_until_slice(int64_t value);

  std::array<int64_t, 5> cost_{};
  // The clock counts down to the next slice: now is next_slice_ less
  // until_slice_, and a slice is due once until_slice_ is no longer positive.
  int64_t until_slice_ = 0;
  bool running_ = false;
  uint64_t next_slice_ = 0;
  uint64_t slice_ = 0;
};

}  // namespace pc::model
