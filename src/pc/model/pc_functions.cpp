// The functions of pc.h over the current modelled machine. None of them keeps
// an object with a destructor alive across a call that may halt, since halting
// jumps straight back to `machine::run`.
#include <cassert>
#include <cmath>
#include <type_traits>

#include "pc/model/machine.h"
#include "pc/model/rare_path.h"
#include "pc/pc.h"

namespace pc {

namespace {

using model::machine;
using model::operation;
using model::virtual_clock;

constexpr uint16_t keyboard_data_port = 0x60;
// The ports of a pixel's Map Mask write, which are not heard.
constexpr uint16_t sequencer_index_port = 0x3C4;
constexpr uint16_t sequencer_data_port = 0x3C5;

machine& current() {
  machine* m = machine::current();
  assert(m != nullptr && "a PC call outside machine::run");
  return *m;
}

// Tells the observer of the slices of virtual time passed; a stop it asks for
// is honoured at once.
TORMA_RARE void hear_slices(machine& m) {
  m.clock().start_next_slice();
  m.observer().clock_slice();
  m.honour_stop_request();
}

inline void pass_slices(machine& m) {
  if (m.clock().running_slice_passed()) [[unlikely]] {
    hear_slices(m);
  }
}

// Where a call lets the observer hear the time it passed, and whether a hook
// can ask for a stop in it.
enum class call_kind {
  // The answer may come from the host: the slices come first, so that keys a
  // frontend queues in them are seen by this very call.
  query,
  // Something changes, with a hook that may ask for a stop: the change is in
  // place before the slices, so a frontend looking then sees it.
  effect,
  // As an effect, without a hook, so only the slices can ask for a stop.
  unhooked_effect,
  // The hottest paths, a pixel's writes (the sequencer's ports for its Map
  // Mask, and its byte of video memory): no hook, and the slices they pass
  // are heard, once, at the next call of another kind. A pixel loop then
  // makes no call at all, so the compiler keeps the clock, the machine and
  // the game's values in registers through it. Their costs are charged as
  // for any call, so virtual time and pacing are as they were.
  unheard,
};

// Every PC call in one order: its cost is charged, then the slices (before or
// after the work, by kind), the work with the hook that names it, and a stop
// that a slice or the hook asked for is honoured as soon as that step is done.
// A query's answer is read from the machine returned, after all of that.
template <call_kind kind, typename Cost, typename Work>
inline machine& pc_call(Cost cost, Work work) {
  machine& m = current();
  if constexpr (std::is_same_v<Cost, operation>) {
    m.clock().charge_running(cost);
  } else {
    cost(m.clock());  // a cost of its own
  }
  if constexpr (kind == call_kind::query) {
    pass_slices(m);
  }
  work(m);
  if constexpr (kind == call_kind::query || kind == call_kind::effect) {
    m.honour_stop_request();
  }
  if constexpr (kind == call_kind::effect || kind == call_kind::unhooked_effect) {
    pass_slices(m);
  }
  return m;
}

constexpr auto no_hook = [](machine&) {};

// A port write: unheard when it reaches only the sequencer's ports, an
// unhooked effect otherwise.
template <typename Work>
inline void port_write(bool sequencer_only, Work work) {
  if (sequencer_only) {
    pc_call<call_kind::unheard>(operation::port_write, work);
  } else {
    pc_call<call_kind::unhooked_effect>(operation::port_write, work);
  }
}

}  // namespace

void out_byte(uint16_t port, uint8_t value) {
  port_write(port == sequencer_index_port || port == sequencer_data_port,
             [=](machine& m) { m.video().running_out_byte(port, value); });
}

void out_word(uint16_t port, uint16_t value) {
  // Index and data: a word at the data port reaches the next port too.
  port_write(port == sequencer_index_port, [=](machine& m) {
    m.video().running_out_byte(port, static_cast<uint8_t>(value));
    m.video().running_out_byte(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
  });
}

uint8_t in_byte(uint16_t port) {
  machine& m = pc_call<call_kind::query>(operation::port_read, [=](machine& called) {
    // The frontend may deliver the byte read below.
    if (port == keyboard_data_port) called.observer().keyboard_port_read();
  });
  return port == keyboard_data_port ? m.keys().port_byte() : m.video().in_byte(port);
}

void write_video(uint16_t offset, uint8_t value) {
  pc_call<call_kind::unheard>(operation::video_write,
                              [=](machine& m) { m.video().running_write_window(offset, value); });
}

void bios_set_video_mode(uint8_t mode) {
  pc_call<call_kind::effect>(operation::bios_call, [=](machine& m) {
    m.observer().video_mode_setting(mode);
    m.video().set_bios_mode(mode);
    m.text_output().home();
    m.observer().video_mode_set(mode);
  });
}

bool bios_key_waiting() {
  return pc_call<call_kind::query>(operation::bios_call, no_hook).keys().key_waiting();
}

uint16_t bios_read_key() {
  return pc_call<call_kind::query>(operation::bios_call, no_hook).keys().take_key();
}

int16_t dos_open(const char* file_name) {
  int16_t handle = -1;
  pc_call<call_kind::unhooked_effect>(
      operation::dos_call, [&](machine& m) { handle = m.disk_operating_system().open(file_name); });
  return handle;
}

uint16_t dos_read(int16_t handle, void* buffer, uint16_t count) {
  uint16_t got = 0;
  pc_call<call_kind::unhooked_effect>(operation::dos_call, [&](machine& m) {
    got = m.disk_operating_system().read(handle, buffer, count);
  });
  return got;
}

void dos_close(int16_t handle) {
  pc_call<call_kind::unhooked_effect>(operation::dos_call,
                                      [=](machine& m) { m.disk_operating_system().close(handle); });
}

void dos_write_stdout(const char* bytes, uint16_t count) {
  pc_call<call_kind::effect>(operation::dos_call, [=](machine& m) {
    // DOS writes the console through the BIOS teletype.
    for (uint16_t i = 0; i < count; ++i) m.text_output().write(static_cast<uint8_t>(bytes[i]));
    m.observer().console_output(bytes, count);
  });
}

bool dos_input_waiting() {
  return pc_call<call_kind::query>(operation::dos_call,
                                   [](machine& m) { m.observer().input_status_polled(); })
      .keys()
      .key_waiting();
}

time_of_day dos_get_time() {
  time_of_day time{};
  pc_call<call_kind::effect>(operation::dos_call, [&](machine& m) {
    const model::dos::clock_reading reading = m.disk_operating_system().read_clock(m.clock().now());
    time = reading.time;
    m.observer().time_read(reading.seconds_since_midnight);
  });
  return time;
}

void dos_exit(uint8_t status) {
  pc_call<call_kind::unheard>(operation::dos_call, no_hook).halt(status);
}

void speaker_on(uint16_t hertz) {
  pc_call<call_kind::effect>(operation::port_write, [=](machine& m) {
    m.sound().start(m.clock().now(), hertz);
    m.observer().speaker_changed(hertz);
  });
}

void speaker_off() {
  pc_call<call_kind::effect>(operation::port_write, [](machine& m) {
    m.sound().stop(m.clock().now());
    m.observer().speaker_changed(0);
  });
}

// The wait is the call's cost, in the PC's time and not scaled by its speed.
void delay_ms(uint16_t milliseconds) {
  pc_call<call_kind::query>(
      [=](virtual_clock& clock) { clock.advance(uint64_t{milliseconds} * 1'000'000); }, no_hook);
}

double sine(double x) {
  return std::sin(x);
}
double cosine(double x) {
  return std::cos(x);
}
double square_root(double x) {
  return std::sqrt(x);
}

}  // namespace pc
