#include "host/input/live_keys.h"

#include <exception>

namespace host::input {

void live_keys::attached(game_session& session, pc::model::machine& machine) {
  session_ = &session;
  machine_ = &machine;
  record([&](recording_writer& out) {
    out.write_header(machine.config().start_seconds, machine.config().speed);
  });
}

template <typename Write>
void live_keys::record(Write write) {
  if (recording_) {
    try {
      write(*recording_);
    } catch (const std::exception& error) {
      recording_ = nullptr;  // a recording cut short is not kept
      session_->stop_on_failure(error.what());
    }
  }
  if (kept_) {
    try {
      write(*kept_);
    } catch (const std::exception& error) {
      kept_ = nullptr;  // nor a kept run
      keep_failure_ = error.what();
    }
  }
}

void live_keys::title_polled() {
  deliver(feed_.take_at_title_poll(virtual_now()));
}

void live_keys::before_pass(uint32_t pass) {
  // Pass 0 takes nothing, so queued keys stay for a title poll or a later pass.
  if (pass > 0) {
    deliver(feed_.take_before_pass(pass));
  }
}

void live_keys::checkpoint_taken(const checkpoint& point) {
  record([&](recording_writer& out) { out.write_checkpoint(point); });
}

void live_keys::run_ended(const run_result& result, const checkpoint& last) {
  last_result_ = result;
  record([&](recording_writer& out) { out.write_end(result, last); });
}

void live_keys::deliver(const std::vector<script_event>& events) {
  for (const script_event& event : events) {
    session_->deliver(event);
    record([&](recording_writer& out) { out.write(event); });
  }
}

void live_keys::key_down(const pc_key& key) {
  if (stopped_) {
    return;
  }
  typematic_.press(key, virtual_now());
  feed_.queue(key_events(key, true));
}

void live_keys::key_up(const pc_key& key) {
  if (stopped_) {
    return;
  }
  typematic_.release(key);
  feed_.queue(key_events(key, false));
}

void live_keys::hold(int holder, const pc_key& key, bool down) {
  std::set<int>& holding = holders_[{key.make_code, key.extended}];
  if (down) {
    if (paused()) return;
    if (holding.insert(holder).second && holding.size() == 1) key_down(key);
  } else if (holding.erase(holder) > 0 && holding.empty()) {
    key_up(key);
  }
}

void live_keys::repeat_keys() {
  if (const auto key = typematic_.repeat_due(virtual_now()); key && !stopped_) {
    feed_.queue(key_events(*key, true));
  }
}

void live_keys::stop() {
  if (stopped_) {
    return;
  }
  stopped_ = true;
  typematic_.stop();
  session_->stop_after_pass();
}

}  // namespace host::input
