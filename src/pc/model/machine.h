// The modelled PC: one object that owns every chip and the virtual clock,
// and runs a program (the game's entry point) on them.
//
// The functions of src/pc/pc.h drive the machine that is current (see
// `machine::run`). A frontend watches the machine through an observer and
// may feed it keys between the game's calls.
#pragma once

#include <csetjmp>
#include <cstdint>
#include <filesystem>
#include <string>

#include "pc/model/dos.h"
#include "pc/model/keyboard.h"
#include "pc/model/speaker.h"
#include "pc/model/teletype.h"
#include "pc/model/vga.h"
#include "pc/model/virtual_clock.h"

namespace pc::model {

// What a frontend hears of the machine. Every call happens on the thread that
// runs the program, inside the PC call that it names; a frontend may deliver
// keys or request a stop from any of them.
class machine_observer {
 public:
  virtual ~machine_observer() = default;
  // Port 0x60 is about to be read.
  virtual void keyboard_port_read() {}
  // The DOS input status is about to be answered (function 0Bh).
  virtual void input_status_polled() {}
  // The DOS time of day was read, in whole seconds since midnight.
  virtual void time_read(uint32_t /*seconds_since_midnight*/) {}
  // The BIOS is about to set a video mode: the screen still shows the old one.
  virtual void video_mode_setting(uint8_t /*mode*/) {}
  // The BIOS has set a video mode.
  virtual void video_mode_set(uint8_t /*mode*/) {}
  // The CRT controller's start address has changed: the monitor shows
  // another part of video memory from now on (a page flip).
  virtual void display_start_changed() {}
  // The speaker started a tone (hertz > 0) or fell silent (0).
  virtual void speaker_changed(uint16_t /*hertz*/) {}
  // Bytes written to standard output, at once and unchanged (the teletype
  // has put them on the text screen already).
  virtual void console_output(const char* /*bytes*/, std::size_t /*count*/) {}
  // The virtual clock has passed another slice (see machine_config).
  virtual void clock_slice() {}
};

struct machine_config {
  // The directory that serves as the DOS current directory.
  std::filesystem::path data_directory = ".";
  // Time of day at virtual time 0, in seconds since midnight.
  uint32_t start_seconds = 0;
  // Machine speed: every cost of the virtual clock is divided by this. From
  // slowest_speed to fastest_speed (see virtual_clock.h).
  double speed = 1.0;
  // How often `clock_slice` is called, in virtual nanoseconds.
  uint64_t slice_nanoseconds = 1'000'000;
  machine_observer* observer = nullptr;
};

class machine {
 public:
  explicit machine(const machine_config& config);
  machine(const machine&) = delete;
  machine& operator=(const machine&) = delete;
  ~machine();

  // Makes this the current machine and runs `program` on it until it returns
  // or calls DOS exit (or a stop is requested); gives the exit status.
  int run(int (*program)());

  // Ends the running program with a status; only from within `run`.
  [[noreturn]] void halt(int status);
  // Ends the running program with a status once the current PC call returns
  // to the model. Safe to call from an observer.
  void request_stop(int status);
  // Called by the model at the end of each PC call: honours a requested stop.
  void honour_stop_request() {
    if (stop_requested_) halt(stop_status_);
  }

  virtual_clock& clock() { return clock_; }
  vga& video() { return vga_; }
  teletype& text_output() { return teletype_; }
  keyboard& keys() { return keyboard_; }
  speaker& sound() { return speaker_; }
  dos& disk_operating_system() { return dos_; }
  machine_observer& observer() { return *observer_; }
  const machine_config& config() const { return config_; }

  // The machine that the functions of pc.h drive; null outside `run`. Each
  // thread has its own.
  static machine* current();

 private:
  static void set_current(machine* m);

  machine_config config_;
  machine_observer default_observer_;
  machine_observer* observer_;
  virtual_clock clock_;
  vga vga_;
  teletype teletype_{vga_};
  keyboard keyboard_;
  speaker speaker_;
  dos dos_;
  std::jmp_buf exit_point_{};
  bool running_ = false;
  bool stop_requested_ = false;
  int stop_status_ = 0;
};

}  // namespace pc::model
