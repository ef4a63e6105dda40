// The functions of pc.h over the current modelled machine. None of them keeps
// an object with a destructor alive across a call that may halt, since halting
// jumps straight back to `machine::run`.
#include <cassert>
#include <cmath>

#include "pc/model/machine.h"
#include "pc/pc.h"

namespace pc {

namespace {

using model::machine;

constexpr uint16_t keyboard_data_port = 0x60;
constexpr uint64_t nanoseconds_per_second = 1'000'000'000;
constexpr uint64_t seconds_per_day = 24 * 60 * 60;

machine& current() {
  machine* m = machine::current();
  assert(m != nullptr && "a PC call outside machine::run");
  return *m;
}

// Tells the observer of each slice of virtual time passed; a stop it asks for
// is honoured at once.
inline void pass_slices(machine& m) {
  if (m.clock().slice_due()) {
    m.observer().clock_slice();
    m.honour_stop_request();
  }
}

}  // namespace

// The hot path: a port write hears no observer but the slice's, and
// pass_slices honours a stop that one asks for.
void out_byte(uint16_t port, uint8_t value) {
  machine& m = current();
  m.clock().charge_port_write();
  m.video().out_byte(port, value);
  pass_slices(m);
}

void out_word(uint16_t port, uint16_t value) {
  machine& m = current();
  m.clock().charge_port_write();
  m.video().out_byte(port, static_cast<uint8_t>(value));
  m.video().out_byte(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
  pass_slices(m);
  m.honour_stop_request();
}

uint8_t in_byte(uint16_t port) {
  machine& m = current();
  m.clock().charge_port_read();
  pass_slices(m);
  if (port == keyboard_data_port) {
    m.observer().keyboard_port_read();  // it may deliver the byte read below
    m.honour_stop_request();
    return m.keys().port_byte();
  }
  m.honour_stop_request();
  return m.video().in_byte(port);
}

// The hottest path: no observer hears it, so no stop can be asked for here.
void write_video(uint16_t offset, uint8_t value) {
  machine& m = current();
  m.clock().charge_video_write();
  m.video().write_window(offset, value);
}

void bios_set_video_mode(uint8_t mode) {
  machine& m = current();
  m.clock().charge_bios_call();
  m.observer().video_mode_setting(mode);
  m.video().set_bios_mode(mode);
  m.text_output().home();
  m.observer().video_mode_set(mode);
  m.honour_stop_request();
  pass_slices(m);
}

bool bios_key_waiting() {
  machine& m = current();
  m.clock().charge_bios_call();
  pass_slices(m);
  m.honour_stop_request();
  return m.keys().key_waiting();
}

uint16_t bios_read_key() {
  machine& m = current();
  m.clock().charge_bios_call();
  pass_slices(m);
  m.honour_stop_request();
  return m.keys().take_key();
}

int16_t dos_open(const char* file_name) {
  machine& m = current();
  m.clock().charge_dos_call();
  const int16_t handle = m.disk_operating_system().open(file_name);
  pass_slices(m);
  m.honour_stop_request();
  return handle;
}

uint16_t dos_read(int16_t handle, void* buffer, uint16_t count) {
  machine& m = current();
  m.clock().charge_dos_call();
  const uint16_t got = m.disk_operating_system().read(handle, buffer, count);
  pass_slices(m);
  m.honour_stop_request();
  return got;
}

void dos_close(int16_t handle) {
  machine& m = current();
  m.clock().charge_dos_call();
  m.disk_operating_system().close(handle);
  pass_slices(m);
  m.honour_stop_request();
}

void dos_write_stdout(const char* bytes, uint16_t count) {
  machine& m = current();
  m.clock().charge_dos_call();
  // DOS writes the console through the BIOS teletype.
  for (uint16_t i = 0; i < count; ++i) m.text_output().write(static_cast<uint8_t>(bytes[i]));
  m.observer().console_output(bytes, count);
  m.honour_stop_request();
  pass_slices(m);
}

bool dos_input_waiting() {
  machine& m = current();
  m.clock().charge_dos_call();
  pass_slices(m);
  m.observer().input_status_polled();
  m.honour_stop_request();
  return m.keys().key_waiting();
}

time_of_day dos_get_time() {
  machine& m = current();
  m.clock().charge_dos_call();
  const uint64_t day_nanoseconds = seconds_per_day * nanoseconds_per_second;
  const uint64_t since_midnight =
      (m.config().start_seconds % seconds_per_day * nanoseconds_per_second +
       m.clock().now() % day_nanoseconds) %
      day_nanoseconds;
  const auto seconds = static_cast<uint32_t>(since_midnight / nanoseconds_per_second);
  const time_of_day time = {
      static_cast<uint8_t>(seconds / 3600),
      static_cast<uint8_t>(seconds / 60 % 60),
      static_cast<uint8_t>(seconds % 60),
      static_cast<uint8_t>(since_midnight % nanoseconds_per_second / 10'000'000),
  };
  m.observer().time_read(seconds);
  m.honour_stop_request();
  pass_slices(m);
  return time;
}

void dos_exit(uint8_t status) {
  machine& m = current();
  m.clock().charge_dos_call();
  m.halt(status);
}

void speaker_on(uint16_t hertz) {
  machine& m = current();
  m.clock().charge_port_write();
  m.sound().start(m.clock().now(), hertz);
  m.observer().speaker_changed(hertz);
  m.honour_stop_request();
  pass_slices(m);
}

void speaker_off() {
  machine& m = current();
  m.clock().charge_port_write();
  m.sound().stop(m.clock().now());
  m.observer().speaker_changed(0);
  m.honour_stop_request();
  pass_slices(m);
}

void delay_ms(uint16_t milliseconds) {
  machine& m = current();
  m.clock().advance(uint64_t{milliseconds} * 1'000'000);
  pass_slices(m);
  m.honour_stop_request();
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
