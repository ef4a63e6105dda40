#include "host/web/web_frontend.h"

#include "host/web/page_bridge.h"
#include "host/web/rgba_picture.h"

namespace host::web {

namespace {

// The browser gets its turn at least this often (wall milliseconds), so
// that it paints and takes events even while the PC runs unpaced.
constexpr double longest_run = 16.0;
constexpr uint64_t nanoseconds_per_millisecond = 1'000'000;
constexpr uint32_t slices_between_clock_reads = 16;

uint64_t wall_nanoseconds() {
  return static_cast<uint64_t>(page::now() * 1e6);
}

}  // namespace

web_frontend::web_frontend(bool keys_from_person, bool paced)
    : keys_from_person_(keys_from_person),
      paced_(paced),
      redraw_timer_(1'000'000'000 / 60),
      last_turn_(page::now()) {}

void web_frontend::before_pass(uint32_t pass) {
  live_keys::before_pass(pass);
  page::pass_begun(pass);
}

void web_frontend::video_mode_set(uint8_t /*mode*/) {
  page::graphics_mode(machine_->video().graphics_mode());
  show_picture();
}

void web_frontend::speaker_changed(uint16_t hertz) {
  page::speaker(hertz, static_cast<double>(virtual_now()) / 1e9);
}

void web_frontend::finished() {
  show_picture();  // the screen as the program leaves it
}

void web_frontend::show_picture() {
  const pc::model::indexed_picture picture = machine_->video().scan_out();
  to_rgba(picture, rgba_);
  page::show(picture.width, picture.height, rgba_.data());
}

void web_frontend::clock_slice() {
  repeat_keys();
  // Unpaced, slices come in quick succession: the clock is read now and then.
  if (!paced_ && ++unread_slices_ < slices_between_clock_reads) {
    return;
  }
  unread_slices_ = 0;
  // Slices are heard between the game's pixel loops, not in them: paced, the
  // wait for wall time to catch up with a whole loop goes in steps, each a
  // turn of the browser.
  bool waited = false;
  while (paced_ && !stopped()) {
    const uint64_t sleep = pacer_.sleep_needed(virtual_now(), wall_nanoseconds());
    if (sleep == 0) break;
    give_browser_its_turn(static_cast<double>(sleep / nanoseconds_per_millisecond));
    waited = true;
  }
  if (!waited && page::now() - last_turn_ >= longest_run) {
    give_browser_its_turn(0);
  }
}

void web_frontend::give_browser_its_turn(double milliseconds) {
  if (redraw_timer_.due(wall_nanoseconds())) {
    show_picture();
  }
  page::pause(milliseconds);
  last_turn_ = page::now();
  take_page_events();
}

void web_frontend::take_page_events() {
  for (int event = page::next_event(); event >= 0; event = page::next_event()) {
    if (event & page::stop_requested) {
      stop();
    } else if (event & page::focus_lost) {
      stop_repeating();
    } else if (keys_from_person_) {
      const auto key = input::pc_key_for_usage(static_cast<uint16_t>(event & 0xFFFF));
      if (key) {
        (event & page::key_pressed) ? key_down(*key) : key_up(*key);
      }
    }
  }
}

}  // namespace host::web
