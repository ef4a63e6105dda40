#include "host/run/game_session.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "game/program_image.h"
#include "host/output/output_group.h"
#include "host/output/png_file.h"
#include "host/run/capture_names.h"
#include "host/run/state_digest.h"
#include "host/run/stop_signals.h"
#include "host/script/key_names.h"
#include "host/script/title_wait.h"
#include "host/settings/exit_status.h"
#include "host/words/quoted_name.h"
#include "host/words/words.h"

namespace host {

game_session::game_session(session_options options, host::console_writer& console)
    : options_(std::move(options)), pass_limit_(options_.max_passes), console_(console) {
  if (options_.trace_file) {
    trace_.emplace(*options_.trace_file);
  }
  if (!options_.capture_passes.empty() || options_.capture_start_screen ||
      options_.capture_end_screen) {
    std::error_code error;
    std::filesystem::create_directories(options_.capture_directory, error);
    if (error) {
      throw std::runtime_error(format(tr("%s: cannot make the folder: %s"),
                                      quoted_name(options_.capture_directory).c_str(),
                                      error.message().c_str()));
    }
  }
  if (options_.gif_file) {
    // A signal that came while the trace opened: the run ends before the
    // GIF's open can wait for a reader.
    if (caught_stop_signal() != 0) throw std::runtime_error("stopped before play");
    gif_.emplace(*options_.gif_file);
  }
}

void game_session::deliver(const script_event& event) {
  pc::model::keyboard& keys = machine_->keys();
  switch (event.what) {
    case script_event::kind::key_down:
      keys.press(event.code, character_for(event.code));
      break;
    case script_event::kind::key_up:
      keys.release(event.code);
      break;
    case script_event::kind::raw_byte:
      keys.deliver_byte(event.code);
      break;
    // Nothing to press. input_status_polled does the waiting itself, and a wait arrives here only
    // when it is to be passed over.
    case script_event::kind::title_wait:
      break;
  }
}

void game_session::stop_after_pass() {
  if (pass_ == 0) {
    machine_->request_stop(0);
  } else {
    // The limit is tested when the next pass would begin: set during pass 7, it becomes 7, so pass
    // 7 is completed and pass 8 never starts.
    options_.max_passes = pass_;
  }
}

void game_session::abandon() {
  // The flag makes finish skip its work and capture_file write nothing more. A later
  // commit_outputs then finds no output to name.
  abandoned_ = true;
  // Never committed: each name keeps what it had, free for the next run.
  trace_.reset();
  gif_.reset();
  captures_.clear();
  machine_->request_stop(0);
}

// The script must be in pass order, since next_event_ only moves forward: an event of pass 3
// listed after one of pass 5 is dropped at pass 6.
void game_session::deliver_due_events(uint32_t pass) {
  const auto& script = options_.script;
  while (next_event_ < script.size() && script[next_event_].pass < pass) {
    ++next_event_;  // events of passes that were skipped never arrive
  }
  while (next_event_ < script.size() && script[next_event_].pass == pass) {
    deliver(script[next_event_++]);
  }
}

// Where a pass begins and ends is the game's rule (game::pass_boundary).
void game_session::keyboard_port_read() {
  if (!passes_.begins_pass()) {
    return;
  }
  if (passes_.open()) {
    end_pass();
  }
  // Tested after end_pass, so the last allowed pass still gets its trace line. A limit of 0 stops
  // the run before pass 1.
  if (options_.max_passes && pass_ >= *options_.max_passes) {
    machine_->request_stop(0);
    return;
  }
  begin_pass();
}

void game_session::begin_pass() {
  // Raised first, so that the listener and the script both act on the pass now beginning. The
  // listener comes before the script's events.
  ++pass_;
  passes_.begin();
  pass_beeps_.clear();
  if (listener_) {
    listener_->before_pass(pass_);
  }
  deliver_due_events(pass_);
}

void game_session::end_pass() {
  passes_.end();
  const pass_record record{pass_, pass_clock_, pass_beeps_};
  const game::play_state state = game::current_play_state();
  last_checkpoint_ = {pass_, state_digest(record, state)};
  last_end_ = {state.world.worms_eaten,   state.world.raks_eaten,    state.world.caught_in_net > 0,
               state.world.game_over > 0, state.world.all_eaten > 0, pass_clock_,
               state.world.end_time,      machine_->clock().now()};
  if (listener_ && pass_ % checkpoint_interval == 0) {
    listener_->checkpoint_taken(last_checkpoint_);
  }
  if (trace_) {
    try {
      trace_->write(record, state);
    } catch (const std::exception& error) {
      const bool gone = reader_gone(errno);
      trace_.reset();  // a trace cut short is not kept
      if (gone) {
        stop_after_pass();
      } else {
        stop_on_failure(error.what());
      }
    }
  }
}

bool game_session::reader_gone(int error) const {
  // EPIPE without a caught SIGPIPE counts as an ordinary write failure.
  return error == EPIPE && caught_stop_signal() == SIGPIPE;
}

void game_session::stop_on_failure(const std::string& why) {
  if (stop_reason_.empty()) stop_reason_ = why;
  machine_->request_stop(exit_status::error);
}

void game_session::check_console() {
  // The flag lets a failure be handled once, though this check follows each write and runs again
  // in finish.
  if (console_.write_error() != 0 && !console_failed_) {
    console_failed_ = true;
    if (reader_gone(console_.write_error())) {
      stop_after_pass();
      return;
    }
    stop_on_failure(
        format(tr("cannot write the game's output: %s"), std::strerror(console_.write_error())));
  }
}

void game_session::input_status_polled() {
  if (title_ended_) {
    return;
  }
  if (pass_ == 0 && next_event_ == 0 && !title_wait_until_ && listener_) {
    listener_->before_pass(0);
  }
  if (gif_ && !gif_->started()) {
    show_on_gif();  // the replay begins with the title's wait
  }
  if (listener_) {
    listener_->title_polled();
  }
  const auto& script = options_.script;
  const auto pass_0_event_due = [&] {
    return next_event_ < script.size() && script[next_event_].pass == 0;
  };
  pc::model::keyboard& keys = machine_->keys();
  // A wait holds the title only while no key is waiting: the game leaves it
  // as soon as one is.
  while (pass_0_event_due() && !keys.key_waiting()) {
    const script_event& event = script[next_event_];
    if (event.what == script_event::kind::title_wait) {
      const uint64_t now = machine_->clock().now();
      if (!title_wait_until_) {
        title_wait_until_ = now + title_wait_nanoseconds(event.seconds);
      }
      if (now < *title_wait_until_) {
        return;
      }
      title_wait_until_.reset();
    } else {
      deliver(event);
    }
    ++next_event_;
  }
  if (keys.key_waiting()) {
    // The title ends now; the rest of its events come with it, unwaited.
    for (; pass_0_event_due(); ++next_event_) {
      deliver(script[next_event_]);
    }
    title_ended_ = true;
    if (options_.capture_passes.contains(0)) {
      capture(0, machine_->video().scan_out());
    }
    return;
  }
  if (!options_.live_input && options_.max_passes == 0u) {
    // A run of no passes ends at the title: all it was asked to play. A
    // session stopped there records as much, and its replay ends so too.
    machine_->request_stop(0);
  } else if (!options_.live_input) {
    stop_reason_ = options_.script_given
                       ? tr("the script ran out while the game waits for a key at the title")
                       : tr("no keys to play: a headless run takes them from --script FILE, and "
                            "the game waits for a key at the title");
    machine_->request_stop(exit_status::error);
  }
}

void game_session::time_read(uint32_t seconds_since_midnight) {
  if (!passes_.open()) {
    if (!clock_started_ && pass_ == 0) clock_started_ = machine_->clock().now();
    return;
  }
  // The clock check is the pass's last step: its frame is complete, and the
  // page it composed is the one it will show next.
  if (passes_.clock_read() && options_.capture_passes.contains(pass_)) {
    capture(pass_, machine_->video().composed_page());
  }
  pass_clock_ = seconds_since_midnight;
}

void game_session::video_mode_setting(uint8_t mode) {
  if (options_.capture_start_screen && !start_screen_captured_ &&
      !machine_->video().graphics_mode()) {
    start_screen_captured_ = true;
    capture_file(start_capture_name, machine_->video().scan_out());
  }
  if (listener_) {
    listener_->video_mode_setting(mode);
  }
}

void game_session::video_mode_set(uint8_t mode) {
  // Closes the open pass first, so its trace line is written before the replay and the listener
  // deal with the new mode.
  if (passes_.open()) {
    end_pass();
  }
  if (mode == 0x03) {
    console_.screen_cleared();
  }
  if (gif_ && gif_->started()) {
    if (machine_->video().graphics_mode()) {
      show_on_gif();
    } else {
      finish_gif();
    }
  }
  if (listener_) {
    listener_->video_mode_set(mode);
  }
}

void game_session::display_start_changed() {
  if (gif_ && gif_->started()) {
    show_on_gif();
  }
}

void game_session::speaker_changed(uint16_t hertz) {
  // Zero is not recorded as a beep, but the listener below still hears of it.
  if (passes_.open() && hertz != 0) {
    pass_beeps_.push_back(hertz);
  }
  if (listener_) {
    listener_->speaker_changed(hertz);
  }
}

void game_session::console_output(const char* bytes, std::size_t count) {
  if (console_muted_) {
    return;
  }
  console_.write(bytes, count);
  check_console();
}

void game_session::clock_slice() {
  if (listener_) {
    listener_->clock_slice();
  }
}

run_result game_session::result() const {
  run_result result;
  const pass_end& end = last_end_;
  if (end.game_over) {
    // The clock check's rule: over when no whole second is left, or when
    // more than the game's 180 are (the limit passed over midnight).
    const int32_t left = ((end.end_time - static_cast<int32_t>(end.clock)) % 86400 + 86400) % 86400;
    result.ending = end.all_eaten             ? run_ending::all_eaten
                    : left == 0 || left > 180 ? run_ending::time
                                              : run_ending::esc;
  } else if (pass_limit_ && pass_ >= *pass_limit_) {
    result.ending = run_ending::max_passes;
  } else if (caught_stop_signal() != 0) {
    result.ending = run_ending::signal;
  } else {
    result.ending = run_ending::closed;
  }
  result.worms = end.worms;
  result.raks = end.raks;
  result.net = end.net;
  result.passes = pass_;
  if (clock_started_ && end.virtual_time > *clock_started_) {
    result.centiseconds = static_cast<uint32_t>((end.virtual_time - *clock_started_) / 10'000'000);
  }
  return result;
}

void game_session::finish() {
  if (abandoned_) {
    if (listener_) {
      listener_->finished();
    }
    return;
  }
  if (passes_.open()) {
    end_pass();
  }
  if (listener_) {
    listener_->run_ended(result(), last_checkpoint_);
  }
  finish_gif();
  console_.finish();
  if (options_.capture_end_screen) {
    capture_file(end_capture_name, machine_->video().scan_out());
  }
  check_console();
  if (trace_) {
    try {
      trace_->finish();
    } catch (const std::exception& error) {
      trace_.reset();
      stop_on_failure(error.what());
    }
  }
  if (listener_) {
    listener_->finished();
  }
}

bool game_session::commit_outputs() {
  try {
    std::vector<output_file*> outputs;
    if (trace_) outputs.push_back(&trace_->output());
    if (gif_) outputs.push_back(gif_->output());
    for (output_file& capture : captures_) outputs.push_back(&capture);
    commit_together(outputs);
  } catch (const std::exception& error) {
    if (stop_reason_.empty()) stop_reason_ = error.what();
    return false;
  }
  return true;
}

void game_session::capture(uint32_t pass, const pc::model::indexed_picture& picture) {
  capture_file(pass_capture_name(pass).c_str(), picture);
}

void game_session::capture_file(const char* file_name, const pc::model::indexed_picture& picture) {
  if (abandoned_) {
    return;
  }
  try {
    if (auto written = write_indexed_png(options_.capture_directory / file_name, picture)) {
      captures_.push_back(std::move(*written));
    }
  } catch (const std::exception& error) {
    if (stop_reason_.empty()) stop_reason_ = error.what();
    machine_->request_stop(exit_status::error);
  }
}

void game_session::show_on_gif() {
  try {
    // Timed by the machine's clock, so the replay's pace does not depend on the host's speed.
    gif_->show(machine_->clock().now(), machine_->video().scan_out());
  } catch (const std::exception& error) {
    // The callers test gif_ first, so no later picture goes to a replay that failed.
    gif_.reset();
    stop_on_failure(error.what());
  }
}

void game_session::finish_gif() {
  // Reached both when the game returns to text mode and from finish; the second call does nothing.
  if (!gif_ || gif_->finished()) {
    return;
  }
  try {
    gif_->finish(machine_->clock().now());
  } catch (const std::exception& error) {
    gif_.reset();
    stop_on_failure(error.what());
  }
}

}  // namespace host
