// One run of the game on the modelled PC as a frontend sees it: passes of
// the main loop counted from the PC calls the game makes, script events
// delivered at their pass, and per-pass traces and captures.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/play.h"
#include "host/output/console_writer.h"
#include "host/output/gif_replay.h"
#include "host/output/trace_writer.h"
#include "host/script/recording_format.h"
#include "host/script/script.h"
#include "pc/model/machine.h"

namespace host {

struct session_options {
  std::vector<script_event> script;
  std::optional<std::filesystem::path> trace_file;
  std::set<uint32_t> capture_passes;
  bool capture_start_screen = false;  // start.png: the text screen at the first mode set
  bool capture_end_screen = false;    // end.png: the screen as the program leaves it
  std::filesystem::path capture_directory = ".";
  std::optional<uint32_t> max_passes;
  // An animated GIF of what the monitor shows, from the title's wait on.
  std::optional<std::filesystem::path> gif_file;
  // Keys come from a person as well as from the script: running out of
  // script events while the title waits is then no error.
  bool live_input = false;
  // A script was given; without one a stalled title is told as such.
  bool script_given = false;
};

class game_session;

// What a frontend adds to a session: called on the game's thread.
class session_listener {
 public:
  virtual ~session_listener() = default;
  // The session is bound to its machine and about to run.
  virtual void attached(game_session& /*session*/, pc::model::machine& /*machine*/) {}
  // The title polled for a key; keys delivered now are pass 0's.
  virtual void title_polled() {}
  // A pass is about to begin (pass 0: the title is waiting for a key).
  virtual void before_pass(uint32_t /*pass*/) {}
  // The BIOS is about to set a video mode: the screen still shows the old one.
  virtual void video_mode_setting(uint8_t /*mode*/) {}
  virtual void video_mode_set(uint8_t /*mode*/) {}
  virtual void speaker_changed(uint16_t /*hertz*/) {}
  virtual void clock_slice() {}
  // A pass that is a multiple of checkpoint_interval has ended.
  virtual void checkpoint_taken(const checkpoint& /*point*/) {}
  // The run is over, before its outputs are finished: its result is known.
  virtual void run_ended(const run_result& /*result*/, const checkpoint& /*last*/) {}
  // The game's own run took this long, from its start to its end, as
  // --timedemo times it (without what comes before and after).
  virtual void ran(double /*real_seconds*/) {}
  // The run is over and the console has shown the game's last output.
  virtual void finished() {}
};

class game_session : public pc::model::machine_observer {
 public:
  game_session(session_options options, console_writer& console);

  void set_listener(session_listener* listener) { listener_ = listener; }
  // Binds the session to the machine it observes; call before running.
  void attach(pc::model::machine& machine) { machine_ = &machine; }

  // Passes begun so far.
  uint32_t passes() const { return pass_; }
  // How the run came out, so far: from the last pass's end.
  run_result result() const;
  // The digest of the last pass that ended (pass 0: none has).
  const checkpoint& last_checkpoint() const { return last_checkpoint_; }
  // Why the run stopped early on an error (empty otherwise).
  const std::string& stop_reason() const { return stop_reason_; }

  // Where the game's text is shown.
  console_writer& console() { return console_; }
  // Called once the run has ended, whatever ended it: every output is
  // written and closed, none yet under its name. A capture that fails now
  // leaves a stop reason.
  void finish();
  // The run went well: its outputs take their names together, all or none
  // (see output_group.h). False, with a stop reason, if one cannot.
  // Outputs never committed leave their names as they were.
  bool commit_outputs();

  // machine_observer
  void keyboard_port_read() override;
  void input_status_polled() override;
  void time_read(uint32_t seconds_since_midnight) override;
  void video_mode_setting(uint8_t mode) override;
  void video_mode_set(uint8_t mode) override;
  void display_start_changed() override;
  void speaker_changed(uint16_t hertz) override;
  void console_output(const char* bytes, std::size_t count) override;
  void clock_slice() override;

  // Delivers one event to the keyboard now.
  void deliver(const script_event& event);
  // Ends the run once the current pass is complete, as --max-passes would;
  // before the first pass, at once.
  void stop_after_pass();
  // Ends the run with an error status at the next chance, keeping the first
  // reason given.
  void stop_on_failure(const std::string& why);
  // Ends the run at once, to be run again from the start: none of its
  // outputs is committed or kept, and it leaves no stop reason.
  void abandon();
  // While muted, the game's text is not shown (it was, in a run abandoned
  // for this one).
  void mute_console(bool muted) { console_muted_ = muted; }

 private:
  void begin_pass();
  void end_pass();
  void deliver_due_events(uint32_t pass);
  void capture(uint32_t pass, const pc::model::indexed_picture& picture);
  void capture_file(const char* file_name, const pc::model::indexed_picture& picture);
  // The monitor may show another picture from now on.
  void show_on_gif();
  void finish_gif();
  void check_console();
  // A write failed because the reader of a pipe went away, and SIGPIPE
  // stops the run: it ends as for any stop signal, not as a failure.
  bool reader_gone(int error) const;

  session_options options_;
  std::optional<uint32_t> pass_limit_;  // the limit the run was started with
  checkpoint last_checkpoint_;
  // The last pass's end: what the result is read from.
  struct pass_end {
    int worms = 0, raks = 0;
    bool net = false, game_over = false, all_eaten = false;
    uint32_t clock = 0;
    int32_t end_time = 0;
    uint64_t virtual_time = 0;
  } last_end_;
  std::optional<uint64_t> clock_started_;  // virtual time of the game clock's start
  host::console_writer& console_;
  pc::model::machine* machine_ = nullptr;
  session_listener* listener_ = nullptr;
  std::optional<trace_writer> trace_;
  std::optional<gif_replay> gif_;
  std::vector<output_file> captures_;  // written, named at commit_outputs
  std::size_t next_event_ = 0;
  std::optional<uint64_t> title_wait_until_;
  bool title_ended_ = false;
  bool start_screen_captured_ = false;
  uint32_t pass_ = 0;
  game::pass_boundary passes_;
  uint32_t pass_clock_ = 0;
  std::vector<uint16_t> pass_beeps_;
  std::string stop_reason_;
  bool console_failed_ = false;
  bool console_muted_ = false;
  bool abandoned_ = false;
};

}  // namespace host
