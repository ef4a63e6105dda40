// Playing in a window: the game's picture, keys from the keyboard, the
// speaker on the sound device, and wall time kept in step with the machine's
// virtual clock. Everything runs on the game's thread, from the session's
// calls; the busiest of them, `clock_slice`, comes every millisecond of
// virtual time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "host/input/live_keys.h"
#include "host/input/pacing.h"
#include "host/options.h"
#include "host/window/picture_window.h"
#include "host/window/speaker_output.h"

namespace host::window {

// SDL could not reach a display.
class no_display : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class window_frontend : public input::live_keys {
 public:
  enum class ending { none, window_closed, interrupted };

  // Connects to the display (throws no_display if there is none) and the
  // sound device; the window itself opens when the game sets a graphics
  // mode.
  window_frontend(const options& options, std::FILE* errors);
  ~window_frontend() override;
  window_frontend(const window_frontend&) = delete;
  window_frontend& operator=(const window_frontend&) = delete;

  // How the person ended the session, if they did.
  ending ended_by() const { return ending_; }
  // A line of torma's own on the terminal, below the game's text.
  void say(const std::string& text);

  void video_mode_set(uint8_t mode) override;
  void speaker_changed(uint16_t hertz) override;
  void clock_slice() override;

 private:
  void handle_events();
  void handle_key(const SDL_KeyboardEvent& event);
  void end(ending why);
  void save_screenshot();

  std::FILE* errors_;
  bool keys_from_person_;
  bool paced_;
  picture_window window_;
  std::optional<speaker_output> speaker_;
  input::pacer pacer_;
  input::interval_timer redraw_timer_;
  input::interval_timer event_timer_;
  // Host keys whose press was a hotkey: their release stays with the host.
  std::unordered_set<int> hotkeys_down_;
  ending ending_ = ending::none;
  bool line_broken_ = false;
};

}  // namespace host::window
