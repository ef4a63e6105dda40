// A person at the keyboard, for tests: key events at chosen virtual times,
// each through the key bindings, held by its own key, the game paused for a
// while if asked, and the window closed at a time of its own.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "host/input/live_keys.h"
#include "host/keys/key_bindings.h"

namespace host::input {

inline constexpr uint64_t ms = 1'000'000;

struct key_action {
  uint64_t time;
  uint16_t key;
  bool down;
};

// Presses and releases keys at virtual times, as the window would: each
// through the key bindings, held by its own key.
class person : public live_keys {
 public:
  person(recording_writer& recording, std::vector<key_action> actions, uint64_t stop_at,
         key_bindings bindings = {})
      : actions_(std::move(actions)), stop_at_(stop_at), bindings_(std::move(bindings)) {
    record_to(&recording);
  }

  // Paused from `from` to `to` (virtual times): the game runs on, but the
  // keys are as a frontend's while paused.
  void pause_between(uint64_t from, uint64_t to) { pause_ = {from, to}; }

  void clock_slice() override {
    const uint64_t now = virtual_now();
    for (; next_ < actions_.size() && actions_[next_].time <= now; ++next_) {
      const pc_key key = *bindings_.for_usage(actions_[next_].key);
      hold(actions_[next_].key, key, actions_[next_].down);
    }
    repeat_keys();
    if (now >= stop_at_ && !stopped()) {
      stop();
    }
  }

 private:
  bool paused() const override {
    return virtual_now() >= pause_.first && virtual_now() < pause_.second;
  }

  std::pair<uint64_t, uint64_t> pause_{0, 0};
  std::vector<key_action> actions_;
  std::size_t next_ = 0;
  uint64_t stop_at_;
  key_bindings bindings_;
};

}  // namespace host::input
