// The game as a service to the platform: the program's life in four steps,
// which `main` runs in order and which tests and benchmarks call directly.
#pragma once

namespace game {

// Start-up: the console lines, the sprite files, the graphics mode and the
// palette, the starting values, the pond, the game clock, the title until a
// key is waiting, and the 240-line mode with its palette.
void start_play();
// One pass of the main loop: one frame. Its first call to the PC is
// handle_input's read of the keyboard port, and its last read of the time of
// day is check_game_clock's (see pass_boundary).
void run_pass();
// The main loop stops before the next pass.
bool play_over();
// Back to text mode and the report.
void end_play();

// The values play begins with (part of start_play).
void set_starting_values();

// The passes of run_pass as a platform sees them in the PC calls the game
// makes, for a frontend that runs `main` whole and still needs each pass (the
// host's session, the DOS check program): a pass begins with its first
// keyboard read after the previous pass's clock check (the first read of all
// begins pass 1), and ends at the next pass's beginning or at end_play's mode
// set. A time read outside a pass (start-up's) is no clock check.
class pass_boundary {
 public:
  // A keyboard read: true when it begins a pass. If a pass is open, the
  // platform ends it before it begins the next (`end`, then `begin`).
  bool begins_pass() const { return !open_ || clock_checked_; }
  void begin() {
    open_ = true;
    clock_checked_ = false;
  }
  // A video mode set, and the pass before a pass that begins.
  void end() { open_ = false; }
  // A read of the time of day: true when it is the open pass's clock check,
  // the first since it began (its frame is then complete).
  bool clock_read() {
    const bool check = open_ && !clock_checked_;
    if (open_) clock_checked_ = true;
    return check;
  }
  // A pass has begun and not ended.
  bool open() const { return open_; }

 private:
  bool open_ = false;
  bool clock_checked_ = false;
};

}  // namespace game
