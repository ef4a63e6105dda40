#include "host/web/web_frontend.h"

#include "host/web/page_bridge.h"
#include "host/web/rgba_picture.h"

namespace host::web {

namespace {

// The browser gets its turn at least this often (wall milliseconds), so
// that it paints and takes events even while the PC runs unpaced.
constexpr double longest_run = 16.0;
constexpr double held_turn = 16.0;
constexpr uint64_t nanoseconds_per_millisecond = 1'000'000;
constexpr uint32_t slices_between_clock_reads = 16;
// The window keeps the start-up lines up this long before graphics.
constexpr double start_up_hold = 500.0;

// A button of the browser's standard gamepad layout, by its index there.
input::pad_button pad_button_of(int index) {
  using input::pad_button;
  switch (index) {
    case 0:
      return pad_button::a;
    case 1:
      return pad_button::b;
    case 2:
      return pad_button::x;
    case 3:
      return pad_button::y;
    case 4:
      return pad_button::left_shoulder;
    case 5:
      return pad_button::right_shoulder;
    case 8:
      return pad_button::back;
    case 9:
      return pad_button::start;
    case 12:
      return pad_button::dpad_up;
    case 13:
      return pad_button::dpad_down;
    case 14:
      return pad_button::dpad_left;
    case 15:
      return pad_button::dpad_right;
    case 16:
      return pad_button::guide;
    default:
      return pad_button::other;
  }
}

// An axis of the standard layout: 0 and 1 are the left stick's.
input::pad_axis pad_axis_of(int axis) {
  return axis == 0   ? input::pad_axis::left_x
         : axis == 1 ? input::pad_axis::left_y
                     : input::pad_axis::other;
}

}  // namespace

web_frontend::web_frontend(const web_play& play)
    : play_(play), redraw_timer_(1'000'000'000 / 60), last_turn_(page::now()) {
  rate_real_base_ = rate_wall_base_ = page::now();
}

void web_frontend::attached(game_session& session, pc::model::machine& machine) {
  live_keys::attached(session, machine);
  if (play_.skip_to_pass == 0 && !play_.start_held) leave_skip();
}

bool web_frontend::paced() const {
  if (skipping()) return false;
  return play_.paced || (play_.paced_title && !playing_);
}

void web_frontend::leave_skip() {
  skip_left_ = true;
  pacer_ = input::pacer{};
  if (play_.start_held) {
    held_ = true;
    page::replay_held(true);
  }
}

void web_frontend::before_pass(uint32_t pass) {
  live_keys::before_pass(pass);
  playing_ = pass > 0;
  page::pass_begun(pass, static_cast<double>(virtual_now()) / 1e9);
  if (step_) {
    step_ = false;
    held_ = true;
    page::replay_held(true);
  }
  if (!skip_left_ && pass >= play_.skip_to_pass) leave_skip();
  hold_while_held();
}

// The start-up lines take the modelled PC a moment: as the window does, the
// page keeps them up for a while of wall time before the switch to
// graphics, the PC's own time standing still meanwhile.
void web_frontend::video_mode_setting(uint8_t /*mode*/) {
  if (start_up_shown_ || machine_->video().graphics_mode()) return;
  start_up_shown_ = true;
  // Unpaced, the mode set's picture replaces them before the browser paints.
  if (skipping() || !play_.paced) return;
  show_picture();
  give_browser_its_turn(start_up_hold);
  pacer_ = input::pacer{};  // from here on, as from the start
}

void web_frontend::video_mode_set(uint8_t /*mode*/) {
  page::graphics_mode(machine_->video().graphics_mode());
  if (!skipping()) show_picture();
}

void web_frontend::speaker_changed(uint16_t hertz) {
  if (skipping()) return;
  page::speaker(hertz, static_cast<double>(virtual_now()) / 1e9);
}

void web_frontend::ran(double real_seconds) {
  page::game_ran(real_seconds * 1000);
}

void web_frontend::finished() {
  show_picture();  // the screen as the program leaves it
}

void web_frontend::show_picture() {
  const pc::model::indexed_picture picture = machine_->video().scan_out();
  to_rgba(picture, rgba_);
  page::show(picture.width, picture.height, rgba_.data());
}

uint64_t web_frontend::paced_wall() {
  const double now = page::now();
  return static_cast<uint64_t>((rate_wall_base_ + (now - rate_real_base_) * rate_) * 1e6);
}

void web_frontend::set_rate(double rate) {
  const double now = page::now();
  rate_wall_base_ += (now - rate_real_base_) * rate_;
  rate_real_base_ = now;
  rate_ = rate;
}

void web_frontend::clock_slice() {
  repeat_keys();
  const bool paced_now = paced();
  // Unpaced, slices come in quick succession: the clock is read now and then.
  if (!paced_now && ++unread_slices_ < slices_between_clock_reads) {
    return;
  }
  unread_slices_ = 0;
  // Slices are heard between the game's pixel loops, not in them: paced, the
  // wait for wall time to catch up with a whole loop goes in steps, each a
  // turn of the browser.
  bool waited = false;
  while (paced_now && !stopped() && !held_) {
    const uint64_t sleep = pacer_.sleep_needed(virtual_now(), paced_wall());
    if (sleep == 0) break;
    give_browser_its_turn(static_cast<double>(sleep / nanoseconds_per_millisecond) / rate_);
    waited = true;
  }
  if (!waited && page::now() - last_turn_ >= longest_run) {
    give_browser_its_turn(0);
  }
  hold_while_held();
}

void web_frontend::hold_while_held() {
  if (!held_) return;
  show_picture();
  while (held_ && !step_ && !stopped()) {
    page::pause(held_turn);
    last_turn_ = page::now();
    take_page_events();
  }
  pacer_ = input::pacer{};  // the hold is no lag to catch up
}

void web_frontend::give_browser_its_turn(double milliseconds) {
  if (!skipping() && redraw_timer_.due(static_cast<uint64_t>(page::now() * 1e6))) {
    show_picture();
  }
  page::pause(milliseconds);
  last_turn_ = page::now();
  take_page_events();
}

void web_frontend::take_pad_keys(const std::vector<input::key_change>& changes) {
  if (!play_.keys_from_person) return;
  for (const input::key_change& change : changes) {
    const auto key = input::pc_key_for_usage(change.usage);
    if (key) hold(pad_holder, *key, change.down);
  }
}

void web_frontend::take_page_events() {
  for (int event = page::next_event(); event >= 0; event = page::next_event()) {
    const int pad = (event >> 20) & 0xF;
    if (event & page::pad_removed) {
      take_pad_keys(pads_.removed(pad));
    } else if (event & page::pad_axis) {
      take_pad_keys(pads_.axis(pad, pad_axis_of((event >> 16) & 0xF),
                               static_cast<int16_t>((event & 0xFFFF) - 32768)));
    } else if (event & page::pad_button) {
      take_pad_keys(pads_.button(pad, pad_button_of(event & 0xFF), (event & 0x100) != 0));
    } else if (event & page::replay_rate) {
      set_rate((event & 0xFFFF) / 1000.0);
    } else if (event & page::replay_step) {
      step_ = true;
      held_ = false;
      page::replay_held(false);
    } else if (event & page::replay_hold) {
      held_ = (event & 1) != 0;
      step_ = false;
      page::replay_held(held_);
    } else if (event & page::stop_requested) {
      stop();
    } else if (event & page::focus_lost) {
      stop_repeating();
    } else if (play_.keys_from_person) {
      const auto usage = static_cast<uint16_t>(event & 0xFFFF);
      const auto key = input::pc_key_for_usage(usage);
      if (key) hold(usage, *key, (event & page::key_pressed) != 0);
    }
  }
}

}  // namespace host::web
