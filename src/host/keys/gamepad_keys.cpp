#include "host/keys/gamepad_keys.h"

#include <cstdlib>

namespace host::input {

namespace {

// USB HID keyboard usages.
constexpr uint16_t usage_escape = 0x29;
constexpr uint16_t usage_space = 0x2C;
constexpr uint16_t usage_right = 0x4F;
constexpr uint16_t usage_left = 0x50;
constexpr uint16_t usage_down = 0x51;
constexpr uint16_t usage_up = 0x52;

// The stick's directions hold keys apart from every button.
constexpr int stick_holder = 100;

}  // namespace

pad_map default_pad_map() {
  return {{pad_button::a, usage_space},          {pad_button::back, usage_escape},
          {pad_button::start, usage_escape},     {pad_button::dpad_up, usage_up},
          {pad_button::dpad_down, usage_down},   {pad_button::dpad_left, usage_left},
          {pad_button::dpad_right, usage_right}, {pad_button::stick_up, usage_up},
          {pad_button::stick_down, usage_down},  {pad_button::stick_left, usage_left},
          {pad_button::stick_right, usage_right}};
}

void gamepad_keys::hold(holder who, uint16_t usage, bool down, std::vector<key_change>& changes) {
  std::set<holder>& holding = holders_[usage];
  if (down) {
    if (holding.insert(who).second && holding.size() == 1) changes.push_back({usage, true});
  } else if (holding.erase(who) > 0 && holding.empty()) {
    changes.push_back({usage, false});
  }
}

std::vector<key_change> gamepad_keys::button(int32_t pad, pad_button button, bool down) {
  std::vector<key_change> changes;
  const auto bound = map_.find(button);
  if (button != pad_button::other && bound != map_.end()) {
    hold({pad, static_cast<int>(button)}, bound->second, down, changes);
  }
  return changes;
}

std::vector<key_change> gamepad_keys::axis(int32_t pad, pad_axis axis, int16_t value) {
  std::vector<key_change> changes;
  if (axis == pad_axis::other) return changes;
  int& direction = stick_[{pad, axis}];
  const int sign = value < 0 ? -1 : 1;
  const int distance = std::abs(int{value});
  int now = direction;
  if (distance > press_at) {
    now = sign;
  } else if (distance < release_at || sign != direction) {
    now = 0;
  }
  if (now == direction) return changes;
  const auto direction_of = [axis](int towards) {
    if (axis == pad_axis::left_x)
      return towards < 0 ? pad_button::stick_left : pad_button::stick_right;
    // The stick's y grows downwards.
    return towards < 0 ? pad_button::stick_up : pad_button::stick_down;
  };
  const auto holder_for = [pad, axis](int towards) {
    return holder{pad, stick_holder + 2 * static_cast<int>(axis) + (towards > 0 ? 1 : 0)};
  };
  const auto move = [&](int towards, bool down) {
    const auto bound = map_.find(direction_of(towards));
    if (bound != map_.end()) hold(holder_for(towards), bound->second, down, changes);
  };
  if (direction != 0) move(direction, false);
  if (now != 0) move(now, true);
  direction = now;
  return changes;
}

std::vector<key_change> gamepad_keys::removed(int32_t pad) {
  std::vector<key_change> changes;
  for (auto& [usage, holding] : holders_) {
    const bool held = !holding.empty();
    std::erase_if(holding, [pad](const holder& h) { return h.first == pad; });
    if (held && holding.empty()) changes.push_back({usage, false});
  }
  std::erase_if(stick_, [pad](const auto& entry) { return entry.first.first == pad; });
  return changes;
}

}  // namespace host::input
