#include "host/window/window_frontend.h"

#include <SDL.h>
#include <langinfo.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <thread>

#include "host/input/replay_watching.h"
#include "host/output/png_file.h"
#include "host/settings/exit_status.h"
#include "host/window/display_loss.h"
#include "host/window/gamepads.h"
#include "host/window/picture_window.h"
#include "host/window/quiet_standard_error.h"
#include "host/window/speaker_output.h"
#include "host/words/quoted_name.h"
#include "host/words/words.h"

namespace host::window {

namespace {

constexpr uint64_t nanoseconds_per_second = 1'000'000'000;
// SDL numbers keys by their USB HID usage.
static_assert(SDL_SCANCODE_A == 0x04 && SDL_SCANCODE_ESCAPE == 0x29 && SDL_SCANCODE_KP_0 == 0x62 &&
              SDL_SCANCODE_LCTRL == 0xE0 && SDL_SCANCODE_RALT == 0xE6);
// How often the window's events are taken and the sound is topped up.
constexpr uint64_t event_period = 5'000'000;

uint64_t wall_now() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

// The keys that pause and resume: Pause (Break), and F9 for keyboards
// without one. Neither reaches the PC.
bool is_pause_key(int scancode) {
  return scancode == SDL_SCANCODE_PAUSE || scancode == SDL_SCANCODE_F9;
}

// Keys that alone mean nothing to a person waiting to be done: the
// modifiers and the locks.
bool is_modifier(int scancode) {
  return (scancode >= SDL_SCANCODE_LCTRL && scancode <= SDL_SCANCODE_RGUI) ||
         scancode == SDL_SCANCODE_CAPSLOCK || scancode == SDL_SCANCODE_NUMLOCKCLEAR ||
         scancode == SDL_SCANCODE_SCROLLLOCK || scancode == SDL_SCANCODE_MODE ||
         scancode == SDL_SCANCODE_UNKNOWN;
}

bool is_hotkey(const SDL_KeyboardEvent& event) {
  const SDL_Scancode key = event.keysym.scancode;
  const bool alt = (event.keysym.mod & KMOD_ALT) != 0;
  return key == SDL_SCANCODE_F12 ||
         (alt && (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER));
}

}  // namespace

struct window_frontend::devices {
  devices(int scale, bool fullscreen, bool integer_scale, picture_filter filter)
      : window(scale, fullscreen, integer_scale, filter) {}
  picture_window window;
  std::optional<speaker_output> speaker;
  std::optional<gamepads> pads;
};

namespace {
// The devices of a window whose display went away, left to the end of the
// process where the leak checker of sanitizer builds still sees them.
void* volatile abandoned_devices = nullptr;
}  // namespace

// SDL keeps its D-Bus connection to the end of the process, where the leak
// checker of sanitizer builds would count it as lost.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

window_frontend::window_frontend(const options& options, std::FILE* errors, stop_signals& signals)
    : errors_(errors),
      signals_(signals),
      keys_from_person_(!options.script_file),
      auto_pause_(options.auto_pause),
      keys_(options.keys),
      paced_(!options.turbo),
      paced_title_(options.turbo && keys_from_person_),
      screenshot_directory_(options.screenshot_directory),
      devices_(std::make_unique<devices>(options.scale, options.fullscreen, options.integer_scale,
                                         options.filter)),
      redraw_timer_(nanoseconds_per_second / 60),
      event_timer_(event_period),
      rate_(input::own_watch_rate) {
  // Ctrl+C is ours to handle, at a safe moment, not SDL's.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // X11 takes a new window title in the characters of the C library's
  // locale: the title is UTF-8, and in a locale of other characters (the
  // "C" one) SDL drops every change to it.
  if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  {
    quiet_standard_error quiet;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      throw no_display(SDL_GetError());
    }
  }
  // Without a display SDL falls back to drawing nowhere; only a person who
  // asks for that through SDL_VIDEODRIVER gets it.
  const std::string driver = SDL_GetCurrentVideoDriver();
  if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
    SDL_Quit();
    throw no_display(tr("no X11 or Wayland display found"));
  }
  if (!options.mute) {
    devices_->speaker.emplace(errors, options.volume);
  }
  // Gamepads are welcome, not needed: without SDL's support for them the
  // keyboard alone plays.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    devices_->pads.emplace(keys_.pads());
  }
  const std::string note = devices_->window.open();
  if (!note.empty()) {
    std::fprintf(errors_, "torma: %s\n", note.c_str());
  }
  watch_display(devices_->window.sdl_window());
  redraw_timer_.set_period(nanoseconds_per_second /
                           static_cast<uint64_t>(devices_->window.refresh_rate()));
}

window_frontend::~window_frontend() {
  if (display_lost()) {
    // Closing a window waits for the display to say it is gone, which a
    // display that went away never does: the process ends without it.
    devices_->speaker.reset();
    devices_->pads.reset();
    abandoned_devices = devices_.release();
    return;
  }
  devices_->window.close();
  devices_->speaker.reset();
  devices_->pads.reset();
  SDL_Quit();
}

void window_frontend::say(const std::string& text) {
  // The message starts on a line of its own, below the game's text.
  if (session_ && !run_over_) {
    session_->console().end_line();
  } else if (console_mid_line_) {
    std::fflush(stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    console_mid_line_ = false;
  }
  std::fprintf(errors_, "torma: %s\n", text.c_str());
}

// The start-up lines take the modelled PC a moment, far less than a disk of
// the time took to load the files: the window keeps them up for half a
// second of wall time before the switch to graphics. The PC's own time does
// not move meanwhile; pacing takes up again from the switch.
void window_frontend::video_mode_setting(uint8_t /*mode*/) {
  if (start_up_shown_ || replaying() || machine_->video().graphics_mode()) return;
  start_up_shown_ = true;
  devices_->window.show(machine_->video().scan_out());
  if (paced_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    pacer_ = input::pacer{};  // from here on, as from the start
  }
}

void window_frontend::video_mode_set(uint8_t /*mode*/) {
  // The new mode is shown at once, before the program goes on.
  if (!replaying()) {
    devices_->window.show(machine_->video().scan_out());
  }
}

void window_frontend::attached(game_session& session, pc::model::machine& machine) {
  live_keys::attached(session, machine);
  run_over_ = false;
  pacer_ = input::pacer{};
  if (devices_->speaker) {
    devices_->speaker->restart_at(0);  // a new machine's clock starts again
  }
  if (replaying()) {
    session.mute_console(true);  // its text is on the terminal already
  }
}

void window_frontend::before_pass(uint32_t pass) {
  if (replay_to_ && pass >= *replay_to_) {
    // Back where the person asked to be: seen and paced again from here.
    replay_to_.reset();
    session_->mute_console(false);
    pacer_ = input::pacer{};
    if (devices_->speaker) {
      devices_->speaker->restart_at(virtual_now());
    }
    devices_->window.redraw();
    devices_->window.show(machine_->video().scan_out());
    show_state();
  }
  if (step_to_ && pass >= *step_to_) {
    step_to_.reset();
    user_paused_ = true;
    show_state();
  }
  if (!replaying()) {
    hold_while_paused();
  }
  playing_ = pass > 0;
  live_keys::before_pass(pass);
}

std::optional<uint32_t> window_frontend::take_rewind() {
  const auto asked = ending_ == ending::none ? rewind_ : std::nullopt;
  rewind_.reset();
  replay_to_ = asked;
  return asked;
}

void window_frontend::rewind_to(uint32_t pass) {
  if (rewind_ || stopped() || !session_) {
    return;
  }
  rewind_ = pass;
  step_to_.reset();
  session_->abandon();
}

bool window_frontend::paused() const {
  return user_paused_ || (auto_pause_ && (unfocused_ || minimised_));
}

void window_frontend::show_state() {
  std::string note;
  if (paused() && !keys_from_person_ && session_) {
    // TRANSLATORS: the window's title bar while a script watched is paused.
    note = format(tr("paused at pass %u"), session_->passes());
  } else if (paused()) {
    // TRANSLATORS: the window's title bar while the game is paused.
    note = tr("paused");
  } else if (rate_ != input::own_watch_rate) {
    const auto rate = static_cast<unsigned>(rate_);
    // TRANSLATORS: the window's title bar while a script plays faster or slower.
    note = rate >= 1000 ? format(tr("%u times as fast"), rate / 1000)
                        : format(tr("1/%u of the speed"), 1000 / rate);
  }
  devices_->window.show_state(note, paused());
}

void window_frontend::hold_while_paused() {
  if (!paused() || stopped()) {
    return;
  }
  show_state();
  while (paused() && !stopped() && !rewind_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    keep_lively(wall_now());
  }
  // Wall time went on without the machine: pacing takes up from now.
  pacer_ = input::pacer{};
  show_state();
}

uint64_t window_frontend::paced_time() const {
  return virtual_now() * input::own_watch_rate / rate_;
}

void window_frontend::finished() {
  final_screen_ = machine_->video().scan_out();
  // The session and its console go when the run is over; what they leave
  // on the terminal is kept for the messages after it.
  console_mid_line_ = !session_->console().at_line_start();
  run_over_ = true;
}

void window_frontend::speaker_changed(uint16_t hertz) {
  if (devices_->speaker) {
    devices_->speaker->change(virtual_now(), hertz);
  }
}

// Slices are heard between the game's pixel loops, not in them: a fill of the
// page passes some 90 ms of virtual time at once. A paced run then waits for
// wall time to catch up in steps, the window kept lively between them.
void window_frontend::clock_slice() {
  if (replaying()) {
    // Unseen and unpaced: only signals and the window's events, so that it
    // can be stopped and closed.
    if (signals_.caught() != 0 && ending_ == ending::none) end(ending::signalled);
    if (event_timer_.due(wall_now())) handle_events();
    return;
  }
  repeat_keys();
  keep_lively(wall_now());
  hold_while_paused();
  while (paced() && !stopped() && !rewind_) {
    const uint64_t sleep = pacer_.sleep_needed(paced_time(), wall_now());
    if (sleep == 0) break;
    std::this_thread::sleep_for(std::chrono::nanoseconds(sleep));
    keep_lively(wall_now());
  }
}

void window_frontend::keep_lively(uint64_t wall) {
  if (display_lost() && ending_ == ending::none) signals_.display_lost();
  if (signals_.caught() != 0 && ending_ == ending::none) {
    end(ending::signalled);
  }
  if (event_timer_.due(wall)) {
    handle_events();
    if (devices_->speaker && rate_ != input::own_watch_rate) {
      devices_->speaker->restart_at(virtual_now());  // unheard at another pace
    } else if (devices_->speaker) {
      // The sound up to where wall time has come, not beyond: the machine
      // may be far ahead after a pixel loop at a slow speed.
      const uint64_t now = virtual_now();
      devices_->speaker->feed(paced() ? pacer_.virtual_time_reached(now, wall) : now);
    }
  }
  if (devices_->window.is_open() && redraw_timer_.due(wall)) {
    devices_->window.show(machine_->video().scan_out());
  }
}

void window_frontend::handle_events() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        end(ending::window_closed);
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            end(ending::window_closed);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            stop_repeating();
            unfocused_ = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            unfocused_ = false;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            minimised_ = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            minimised_ = false;
            devices_->window.redraw();
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            devices_->window.redraw();
            break;
          default:
            break;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        handle_key({event.key.keysym.scancode, event.type == SDL_KEYDOWN, event.key.repeat != 0,
                    is_hotkey(event.key)});
        break;
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
      case SDL_CONTROLLERAXISMOTION:
        if (devices_->pads) {
          // A pad's keys are the keyboard's: SDL's scancodes are their usages.
          for (const input::key_change& change : devices_->pads->handle(event)) {
            if (!keys_from_person_) continue;
            if (const auto pc_key = input::pc_key_for_usage(change.usage)) {
              hold(pad_holder, *pc_key, change.down);
            }
          }
        }
        break;
      default:
        break;
    }
  }
}

void window_frontend::handle_key(const host_key& key) {
  if (is_pause_key(key.scancode)) {
    if (key.down && !key.repeat) {
      user_paused_ = !user_paused_;
      step_to_.reset();
      show_state();
    }
    return;
  }
  if (key.down) {
    if (key.repeat) {
      return;  // the modelled keyboard makes its own repeats
    }
    if (!keys_from_person_ && handle_watching_key(key.scancode)) {
      return;
    }
    if (key.hotkey) {
      hotkeys_down_.insert(key.scancode);
      if (key.scancode == SDL_SCANCODE_F12) {
        save_screenshot(machine_->video().scan_out());
      } else {
        devices_->window.toggle_fullscreen();
      }
      return;
    }
  } else if (hotkeys_down_.erase(key.scancode) > 0) {
    return;
  }
  if (!keys_from_person_) {
    return;
  }
  const auto pc_key = keys_.for_usage(static_cast<uint16_t>(key.scancode));
  if (!pc_key) {
    return;
  }
  hold(key.scancode, *pc_key, key.down);
}

bool window_frontend::handle_watching_key(int scancode) {
  const uint32_t pass = session_ ? session_->passes() : 0;
  // SDL's scan codes are the keys' USB HID usages.
  switch (input::watch_action_for_usage(static_cast<uint16_t>(scancode))) {
    case input::watch_action::step:
      if (paused()) {
        step_to_ = pass + 1;
        user_paused_ = false;
      }
      return true;
    case input::watch_action::back:
      rewind_to(input::pass_back_from(pass));
      return true;
    case input::watch_action::from_start:
      rewind_to(0);
      return true;
    case input::watch_action::faster:
      change_rate(input::faster_watch_rate(rate_));
      return true;
    case input::watch_action::slower:
      change_rate(input::slower_watch_rate(rate_));
      return true;
    case input::watch_action::none:
      return false;
  }
  return false;
}

void window_frontend::change_rate(uint32_t rate) {
  rate_ = rate;
  pacer_ = input::pacer{};
  show_state();
}

void window_frontend::end(ending why) {
  if (ending_ == ending::none) {
    ending_ = why;
  }
  stop();
}

void window_frontend::hold_final_screen() {
  devices_->window.redraw();
  devices_->window.show(final_screen_);
  for (;;) {
    if (signals_.caught() != 0 || display_lost()) {
      return;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, 100) == 0) continue;
    switch (event.type) {
      case SDL_QUIT:
        return;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
          return;
        }
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_RESTORED) {
          devices_->window.redraw();
          devices_->window.show(final_screen_);
        }
        break;
      case SDL_KEYDOWN:
        if (event.key.repeat != 0 || is_modifier(event.key.keysym.scancode) ||
            is_pause_key(event.key.keysym.scancode)) {
          break;
        }
        if (is_hotkey(event.key)) {
          if (event.key.keysym.scancode == SDL_SCANCODE_F12) {
            save_screenshot(final_screen_);
          } else {
            devices_->window.toggle_fullscreen();
            devices_->window.show(final_screen_);
          }
          break;
        }
        return;  // any other key: done, as the PC went back to its prompt
      case SDL_CONTROLLERBUTTONDOWN:
        return;
      default:
        break;
    }
  }
}

void window_frontend::save_screenshot(const pc::model::indexed_picture& picture) {
  try {
    std::error_code error;
    std::filesystem::create_directories(screenshot_directory_, error);
    if (error) {
      throw std::runtime_error(format(tr("%s: cannot make the folder: %s"),
                                      quoted_name(screenshot_directory_).c_str(),
                                      error.message().c_str()));
    }
    const auto file = next_screenshot(screenshot_directory_);
    if (auto written = write_indexed_png(file, picture)) written->commit();
    say(format(tr("saved %s"),
               quoted_name(screenshot_directory_ == "." ? file.filename() : file).c_str()));
  } catch (const std::exception& error) {
    say(format(tr("the screenshot was not saved: %s"), error.what()));
  }
}

}  // namespace host::window
