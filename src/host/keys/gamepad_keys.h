// Gamepads as the keys the game knows: by default the d-pad and the left
// stick are the arrows, A is Space, Start and Back are Esc (key_bindings can
// change that). A key goes down when the first button or stick direction
// holding it does and up when the last lets go, on any pad, so the game
// hears presses and releases as from a keyboard. Keys are named by the USB
// HID usage (keyboard page) of the PC key they are.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace host::input {

// A pad's buttons and, as buttons of their own, the left stick's directions.
enum class pad_button {
  a,
  b,
  x,
  y,
  back,
  guide,
  start,
  left_shoulder,
  right_shoulder,
  dpad_up,
  dpad_down,
  dpad_left,
  dpad_right,
  stick_up,
  stick_down,
  stick_left,
  stick_right,
  other
};
enum class pad_axis { left_x, left_y, other };

// Which key each button or stick direction holds; one not named holds none.
using pad_map = std::map<pad_button, uint16_t>;
pad_map default_pad_map();

struct key_change {
  uint16_t usage;
  bool down;
  friend bool operator==(const key_change&, const key_change&) = default;
};

class gamepad_keys {
 public:
  // A stick direction holds its key from beyond `press_at` until back
  // within `release_at` (of 32767): a dead zone round the middle, and no
  // chatter at its edge.
  static constexpr int press_at = 16000;
  static constexpr int release_at = 12000;

  explicit gamepad_keys(pad_map map = default_pad_map()) : map_(std::move(map)) {}

  // Each gives the key changes it makes, in order. `pad` names the pad
  // while it is plugged in.
  std::vector<key_change> button(int32_t pad, pad_button button, bool down);
  std::vector<key_change> axis(int32_t pad, pad_axis axis, int16_t value);
  // The pad was unplugged: what it held is let go.
  std::vector<key_change> removed(int32_t pad);

 private:
  // What holds a key: a pad and one of its buttons or stick directions.
  using holder = std::pair<int32_t, int>;
  void hold(holder who, uint16_t usage, bool down, std::vector<key_change>& changes);

  pad_map map_;
  std::map<uint16_t, std::set<holder>> holders_;
  // Where each pad's stick axes point: -1, 0 or +1.
  std::map<std::pair<int32_t, pad_axis>, int> stick_;
};

}  // namespace host::input
