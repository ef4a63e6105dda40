#include "host/keys/gamepad_keys.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "usb_usages.h"

namespace host::input {

// Kept outside the unnamed namespace, next to the type it prints, so that GoogleTest finds it by
// argument lookup.
void PrintTo(const key_change& change, std::ostream* out) {
  *out << "0x" << std::hex << change.usage << (change.down ? " down" : " up");
}

namespace {

constexpr uint16_t esc = usb::escape, space = usb::space, right = usb::right, left = usb::left,
                   down = usb::down, up = usb::up;

TEST(gamepad_keys, ButtonsAndStickPressAndReleaseKeysAsAKeyboardWould) {
  // One object serves all steps, so their order is part of the test.
  gamepad_keys pads;
  struct step {
    std::string what;
    // A function rather than a result, so that the call happens in the loop below and not while
    // the table is being built.
    std::function<std::vector<key_change>()> act;
    std::vector<key_change> expected;
  };
  // The stick presses and releases at different distances, so it cannot flicker at one threshold.
  // -20000 presses, -14000 still holds and -11000 lets go, but from rest 14000 is too little to
  // press. Crossing over releases the old direction before it presses the new one.
  const std::vector<step> steps = {
      {"d-pad left", [&] { return pads.button(1, pad_button::dpad_left, true); }, {{left, true}}},
      {"stick left too", [&] { return pads.axis(1, pad_axis::left_x, -20000); }, {}},
      {"d-pad let go, stick holds",
       [&] { return pads.button(1, pad_button::dpad_left, false); },
       {}},
      {"stick eased, still beyond", [&] { return pads.axis(1, pad_axis::left_x, -14000); }, {}},
      {"stick in the dead zone",
       [&] { return pads.axis(1, pad_axis::left_x, -11000); },
       {{left, false}}},
      {"stick not yet far enough", [&] { return pads.axis(1, pad_axis::left_x, 14000); }, {}},
      {"stick right", [&] { return pads.axis(1, pad_axis::left_x, 32767); }, {{right, true}}},
      {"stick across to left",
       [&] { return pads.axis(1, pad_axis::left_x, -32768); },
       {{right, false}, {left, true}}},
      {"stick up as well", [&] { return pads.axis(1, pad_axis::left_y, -20000); }, {{up, true}}},
      {"stick down",
       [&] { return pads.axis(1, pad_axis::left_y, 20000); },
       {{up, false}, {down, true}}},
      {"A", [&] { return pads.button(1, pad_button::a, true); }, {{space, true}}},
      {"A on a second pad", [&] { return pads.button(2, pad_button::a, true); }, {}},
      {"A let go on the first", [&] { return pads.button(1, pad_button::a, false); }, {}},
      {"Start", [&] { return pads.button(1, pad_button::start, true); }, {{esc, true}}},
      {"Back too", [&] { return pads.button(1, pad_button::back, true); }, {}},
      {"Start let go", [&] { return pads.button(1, pad_button::start, false); }, {}},
      {"Back let go", [&] { return pads.button(1, pad_button::back, false); }, {{esc, false}}},
      {"another button", [&] { return pads.button(1, pad_button::other, true); }, {}},
      {"another axis", [&] { return pads.axis(1, pad_axis::other, 32767); }, {}},
      {"first pad unplugged", [&] { return pads.removed(1); }, {{left, false}, {down, false}}},
      {"second pad unplugged", [&] { return pads.removed(2); }, {{space, false}}},
      {"a pad plugged in again", [&] { return pads.axis(1, pad_axis::left_x, 0); }, {}},
  };
  // Unplugging the first pad releases the Left and Down its stick held, but not Space, which the
  // second pad still holds. When pad 1 returns, a centred stick gives no change, so nothing of its
  // old state was kept.
  for (const step& s : steps) {
    EXPECT_EQ(s.act(), s.expected) << s.what;
  }
}

TEST(gamepad_keys, ButtonsHoldTheKeysTheirMapNames) {
  pad_map map = default_pad_map();
  map[pad_button::y] = usb::up;
  // Without an entry in the map a stick direction has no key; the other directions keep theirs.
  map.erase(pad_button::stick_up);
  gamepad_keys pads(map);
  EXPECT_EQ(pads.button(1, pad_button::y, true), (std::vector<key_change>{{usb::up, true}}));
  // Y already holds Up, so the d-pad adds no second press. Up is released only when the d-pad lets
  // go too, after Y.
  EXPECT_EQ(pads.button(1, pad_button::dpad_up, true), std::vector<key_change>{});
  EXPECT_EQ(pads.button(1, pad_button::y, false), std::vector<key_change>{});
  EXPECT_EQ(pads.button(1, pad_button::dpad_up, false),
            (std::vector<key_change>{{usb::up, false}}));
  EXPECT_EQ(pads.axis(1, pad_axis::left_y, -30000), std::vector<key_change>{});  // unbound
  EXPECT_EQ(pads.axis(1, pad_axis::left_y, 30000), (std::vector<key_change>{{usb::down, true}}));
}

}  // namespace
}  // namespace host::input
