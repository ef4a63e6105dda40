// Playing in a window: the game's picture, keys from the keyboard, the
// speaker on the sound device, and wall time kept in step with the machine's
// virtual clock. Everything runs on the game's thread, from the session's
// calls; the busiest of them, `clock_slice`, comes for every millisecond of
// virtual time, between the game's pixel loops.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "host/input/live_keys.h"
#include "host/input/pacing.h"
#include "host/run/stop_signals.h"
#include "host/settings/options.h"
#include "pc/model/vga.h"

namespace host::window {

// SDL could not reach a display.
class no_display : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class window_frontend : public input::live_keys {
 public:
  enum class ending { none, window_closed, signalled };

  // Connects to the display (throws no_display if there is none) and the
  // sound device, and opens the window (throws std::runtime_error if it
  // cannot): it shows the PC's screen from the start, text and graphics.
  // A signal that `signals` caught ends the session as its user would.
  window_frontend(const options& options, std::FILE* errors, stop_signals& signals);
  ~window_frontend() override;
  window_frontend(const window_frontend&) = delete;
  window_frontend& operator=(const window_frontend&) = delete;

  // How the person ended the session, if they did.
  ending ended_by() const { return ending_; }
  // Watching a script: the person asked to go back, and the run was
  // abandoned to be run again from the start to the pass it gives, at once
  // and unseen; the next run attached then goes on from there as before.
  std::optional<uint32_t> take_rewind();
  // A line of torma's own on the terminal, below the game's text.
  void say(const std::string& text);

  void attached(game_session& session, pc::model::machine& machine) override;
  void before_pass(uint32_t pass) override;
  void video_mode_setting(uint8_t mode) override;
  void video_mode_set(uint8_t mode) override;
  void speaker_changed(uint16_t hertz) override;
  void clock_slice() override;
  void finished() override;

  // After a run that ended by itself: keeps the screen the program left (its
  // report) in the window until a key is pressed, the window is closed or
  // Ctrl+C; F12 and Alt+Enter still work.
  void hold_final_screen();

 private:
  // A key of the host's keyboard, as the window reported it.
  struct host_key {
    int scancode;
    bool down;
    bool repeat;  // the host's own repeat of a held key
    bool hotkey;  // Alt+Enter or F12
  };
  // The window and the sound device, through SDL.
  struct devices;

  // Signals, window events, sound and the picture, each when its time is due.
  void keep_lively(uint64_t wall);
  void handle_events();
  void handle_key(const host_key& key);
  // A key of the window's own while watching a script (step, back, faster,
  // slower); false for any other key.
  bool handle_watching_key(int scancode);
  void change_rate(uint32_t rate);
  void rewind_to(uint32_t pass);
  bool paused() const override;
  // The window says whether it is paused, and at which pass while watching.
  void show_state();
  // Waits, the window lively, while paused; the machine's clock stands still.
  void hold_while_paused();
  // The pacer's view of virtual time: the machine's, slowed down or sped
  // up while watching.
  uint64_t paced_time() const;
  bool paced() const { return paced_ || (paced_title_ && !playing_); }
  // A run again from the start to a pass, unseen and unpaced.
  bool replaying() const { return replay_to_.has_value(); }
  void end(ending why);
  void save_screenshot(const pc::model::indexed_picture& picture);

  std::FILE* errors_;
  stop_signals& signals_;
  bool keys_from_person_;
  bool auto_pause_;
  input::key_bindings keys_;
  bool paced_;
  // --turbo for a person: the title waits for the key in wall time (its
  // seconds would otherwise run out the game's clock before the first pass),
  // then the game runs unpaced.
  bool paced_title_;
  bool playing_ = false;  // the title is over and passes of play run
  std::filesystem::path screenshot_directory_;
  std::unique_ptr<devices> devices_;
  input::pacer pacer_;
  input::interval_timer redraw_timer_;
  input::interval_timer event_timer_;
  // Host keys whose press was a hotkey: their release stays with the host.
  std::unordered_set<int> hotkeys_down_;
  ending ending_ = ending::none;
  pc::model::indexed_picture final_screen_;  // as the run left it
  bool run_over_ = false;
  bool start_up_shown_ = false;
  bool console_mid_line_ = false;  // the game's last line has no line end, after the run
  // Paused by the pause key; by the window out of focus or minimised.
  bool user_paused_ = false;
  bool unfocused_ = false;
  bool minimised_ = false;
  // Watching a script: pause again when this pass begins (a step).
  std::optional<uint32_t> step_to_;
  // Watching: the rate the script plays at, in thousandths of its own pace.
  uint32_t rate_ = 0;
  std::optional<uint32_t> rewind_;     // asked for, taken by the launcher
  std::optional<uint32_t> replay_to_;  // the run under way goes there unseen
};

}  // namespace host::window
