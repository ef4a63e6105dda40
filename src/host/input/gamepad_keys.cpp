#include "host/input/gamepad_keys.h"

#include <cstdlib>
#include <optional>

namespace host::input {

namespace {

// USB HID keyboard usages.
constexpr uint16_t usage_escape = 0x29;
constexpr uint16_t usage_space = 0x2C;
constexpr uint16_t usage_right = 0x4F;
constexpr uint16_t usage_left = 0x50;
constexpr uint16_t usage_down = 0x51;
constexpr uint16_t usage_up = 0x52;

std::optional<uint16_t> usage_of(pad_button button) {
  switch (button) {
    case pad_button::a:
      return usage_space;
    case pad_button::back:
    case pad_button::start:
      return usage_escape;
    case pad_button::dpad_up:
      return usage_up;
    case pad_button::dpad_down:
      return usage_down;
    case pad_button::dpad_left:
      return usage_left;
    case pad_button::dpad_right:
      return usage_right;
    case pad_button::other:
      break;
  }
  return std::nullopt;
}

// The stick's directions hold keys apart from every button.
constexpr int stick_holder = 100;

}  // namespace

void gamepad_keys::hold(holder who, uint16_t usage, bool down, std::vector<key_change>& changes) {
  std::set<holder>& holding = holders_[usage];
  if (down) {
    // A repeated press by the same holder fails to insert, so it adds no second key down.
    if (holding.insert(who).second && holding.size() == 1) changes.push_back({usage, true});
  } else if (holding.erase(who) > 0 && holding.empty()) {
    changes.push_back({usage, false});
  }
}

std::vector<key_change> gamepad_keys::button(int32_t pad, pad_button button, bool down) {
  std::vector<key_change> changes;
  if (const auto usage = usage_of(button)) {
    hold({pad, static_cast<int>(button)}, *usage, down, changes);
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
  const auto usage_for = [axis](int towards) {
    if (axis == pad_axis::left_x) return towards < 0 ? usage_left : usage_right;
    return towards < 0 ? usage_up : usage_down;  // the stick's y grows downwards
  };
  const auto holder_for = [pad, axis](int towards) {
    return holder{pad, stick_holder + 2 * static_cast<int>(axis) + (towards > 0 ? 1 : 0)};
  };
  if (direction != 0) hold(holder_for(direction), usage_for(direction), false, changes);
  if (now != 0) hold(holder_for(now), usage_for(now), true, changes);
  direction = now;
  return changes;
}

std::vector<key_change> gamepad_keys::removed(int32_t pad) {
  std::vector<key_change> changes;
  for (auto& [usage, holding] : holders_) {
    // Keys released earlier keep an empty set here and must not be reported again.
    const bool held = !holding.empty();
    std::erase_if(holding, [pad](const holder& h) { return h.first == pad; });
    if (held && holding.empty()) changes.push_back({usage, false});
  }
  // A pad that later comes with the same number starts from the centre.
  std::erase_if(stick_, [pad](const auto& entry) { return entry.first.first == pad; });
  return changes;
}

}  // namespace host::input
