// A session listener for keys typed by a person: each key event goes through
// the keyboard's typematic repeat into a queue, reaches the game at the start
// of a pass or at a poll of the title's key wait, and goes into the
// recording as it is delivered. The window frontend builds on it; tests
// drive it with keys of their own.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/input/key_feed.h"
#include "host/input/recording.h"
#include "host/keys/scan_codes.h"
#include "host/keys/typematic.h"
#include "host/run/game_session.h"

namespace host::input {

class live_keys : public session_listener {
 public:
  explicit live_keys(typematic_settings typematic = {}) : typematic_(typematic) {}
  // The delivered events go into `recording` from now on.
  void record_to(recording_writer* recording) { recording_ = recording; }
  // And into `kept`, the run kept for its player: a failure to write it
  // does not stop the game, it only leaves the run unkept.
  void keep_to(recording_writer* kept) { kept_ = kept; }
  // Why the kept run could not be written (empty: it could, or none is).
  const std::string& keep_failure() const { return keep_failure_; }
  // How the last run came out (none before one ends).
  const std::optional<run_result>& last_result() const { return last_result_; }

  void attached(game_session& session, pc::model::machine& machine) override;
  void title_polled() override;
  void before_pass(uint32_t pass) override;
  void checkpoint_taken(const checkpoint& point) override;
  void run_ended(const run_result& result, const checkpoint& last) override;

  // The person stopped the session: it ends once the current pass is
  // complete (the recording says so at its end, as for every ending).
  void stop();
  bool stopped() const { return stopped_; }

 protected:
  void key_down(const pc_key& key);
  void key_up(const pc_key& key);
  // A key of the host (`holder`: a keyboard usage, or `pad_holder`) holds a
  // PC key: it goes down with the first of its holders and up with the
  // last, as one key of the PC keyboard can only be down or up. While the
  // frontend is paused a press reaches nothing, and its release then finds
  // nothing held; a key held into the pause and let go in it comes up.
  void hold(int holder, const pc_key& key, bool down);
  // The pads hold keys as one holder (gamepad_keys merges them), apart from
  // every keyboard key.
  static constexpr int pad_holder = 0x10000;
  // Whether the person paused the game (the frontend says).
  virtual bool paused() const { return false; }
  // Queues the repeat of the held key if one is due.
  void repeat_keys();
  void stop_repeating() { typematic_.stop(); }
  uint64_t virtual_now() const { return machine_->clock().now(); }

  game_session* session_ = nullptr;
  pc::model::machine* machine_ = nullptr;

 private:
  void deliver(const std::vector<script_event>& events);
  // Writes to the recording; a failure ends the run with its message.
  template <typename Write>
  void record(Write write);

  recording_writer* recording_ = nullptr;
  recording_writer* kept_ = nullptr;
  std::string keep_failure_;
  std::optional<run_result> last_result_;
  std::map<std::pair<uint8_t, bool>, std::set<int>> holders_;
  typematic typematic_;
  key_feed feed_;
  bool stopped_ = false;
};

}  // namespace host::input
