#include "pc/model/machine.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace pc::model {

namespace {

const machine_config& checked(const machine_config& config) {
  if (!(config.speed >= slowest_speed && config.speed <= fastest_speed)) {
    char message[80];
    std::snprintf(message, sizeof message, "machine speed must be from %g to %g", slowest_speed,
                  fastest_speed);
    throw std::invalid_argument(message);
  }
  return config;
}

}  // namespace

machine::machine(const machine_config& config)
    : config_(checked(config)),
      observer_(config.observer != nullptr ? config.observer : &default_observer_),
      clock_(config.speed, config.slice_nanoseconds),
      dos_(config.data_directory, config.start_seconds) {
  vga_.set_observer(observer_);
}

machine::~machine() = default;

namespace {

// The machine running on this thread. Read on every PC call; as its address
// is never taken, no store into the machine or the game can change it, and
// the compiler reads it once for a whole pixel loop.
constinit thread_local machine* running_machine = nullptr;

}  // namespace

machine* machine::current() {
  return running_machine;
}

void machine::set_current(machine* m) {
  running_machine = m;
}

int machine::run(int (*program)()) {
  if (running_) throw std::logic_error("machine::run while the machine runs");
  // Puts things back however the run ends: by return, halt or exception.
  struct run_scope {
    machine& m;
    machine* previous;
    ~run_scope() {
      m.running_ = false;
      m.stop_requested_ = false;
      m.clock_.stop_running();
      m.vga_.stop_running();
      if (previous != nullptr) {
        previous->clock_.start_running();
        previous->vga_.start_running();
      }
      set_current(previous);
    }
  } scope{*this, current()};
  // The thread's running clock and adapter are this machine's until the run
  // ends.
  if (machine* previous = current()) {
    previous->clock_.stop_running();
    previous->vga_.stop_running();
  }
  clock_.start_running();
  vga_.start_running();
  set_current(this);
  running_ = true;

  // Between here and `halt` lie only frames without destructors to run.
  if (setjmp(exit_point_) != 0) return stop_status_;
  return program();
}

void machine::halt(int status) {
  if (!running_) std::abort();
  stop_status_ = status;
  std::longjmp(exit_point_, 1);
}

void machine::request_stop(int status) {
  stop_requested_ = true;
  stop_status_ = status;
}

}  // namespace pc::model
