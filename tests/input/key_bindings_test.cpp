#include "host/keys/key_bindings.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "usb_usages.h"

namespace host::input {
namespace {

// The make code comes first. The value after it is true for the grey arrows, which send a prefix
// byte, and false for the letters.
constexpr pc_key arrow_up{0x48, true, true};
constexpr pc_key arrow_down{0x50, true, true};
constexpr pc_key letter_w{0x11, false, true};
constexpr pc_key letter_s{0x1F, false, true};
constexpr uint16_t keypad_8 = usb::keypad_8;

TEST(key_bindings, KeysStayThemselvesUntilBoundAndThenAreThePcKeyTheyAreBoundTo) {
  key_bindings keys;
  EXPECT_EQ(keys.for_usage(usb::w), letter_w);
  EXPECT_EQ(keys.for_usage(usb::up), arrow_up);
  EXPECT_EQ(keys.for_usage(usb::f13), std::nullopt);  // no key of the PC's

  // Names may be separated by commas or spaces and written in capitals; the next list uses a space
  // only.
  ASSERT_EQ(keys.bind(game_key::up, "W, Keypad-8"), "");
  EXPECT_EQ(keys.for_usage(usb::w), arrow_up);
  // Unbound, keypad 8 has the code 0x48 as well but no prefix, so this shows that it became the
  // grey arrow.
  EXPECT_EQ(keys.for_usage(keypad_8), arrow_up);
  EXPECT_EQ(keys.for_usage(usb::up), arrow_up);  // its own key still is
  ASSERT_EQ(keys.bind(game_key::down, "s pad-y"), "");
  EXPECT_EQ(keys.for_usage(usb::s), arrow_down);
  EXPECT_EQ(keys.pads().at(pad_button::y), usb::down);
  EXPECT_EQ(keys.pads().at(pad_button::a), usb::space);  // the pads' defaults stay

  // What it names, read back, binds the same.
  EXPECT_EQ(keys.names_of(game_key::up), "up w keypad-8 pad-up stick-up");
  EXPECT_EQ(keys.names_of(game_key::down), "down s pad-y pad-down stick-down");
  key_bindings again;
  // The list read back includes "up" itself and the pad defaults, so naming what a key already has
  // must not count as a clash.
  ASSERT_EQ(again.bind(game_key::up, keys.names_of(game_key::up)), "");
  EXPECT_EQ(again.for_usage(usb::w), arrow_up);
}

TEST(key_bindings, ABadListBindsNothingAndSaysWhy) {
  struct row {
    game_key key;
    const char* names;
    const char* error;
  };
  const row rows[] = {
      {game_key::down, "s bogus",
       R"(expected key names such as w, up, keypad-8, pad-a or stick-left, not "bogus")"},
      {game_key::down, "s pad-z",
       R"(expected key names such as w, up, keypad-8, pad-a or stick-left, not "pad-z")"},
      {game_key::down, " , ",
       R"(expected key names such as w, up, keypad-8, pad-a or stick-left, not " , ")"},
      {game_key::down, "s w", R"(a key bound to --key-up already, not "w")"},
      {game_key::down, "s pad-y", R"(a key bound to --key-up already, not "pad-y")"},
      {game_key::down, "s Stick-Up", R"(a key bound to --key-up already, not "Stick-Up")"},
      {game_key::space, "s pad-x", R"(a key bound to --key-up already, not "pad-x")"},
      {game_key::down, "s f9",
       R"("f9" is the window's own key (F9 pauses, F12 saves the picture); it cannot be bound)"},
      {game_key::escape, "s F12",
       R"("F12" is the window's own key (F9 pauses, F12 saves the picture); it cannot be bound)"},
      {game_key::down, "",
       R"(expected key names such as w, up, keypad-8, pad-a or stick-left, not "")"},
      {game_key::down, "s pause",
       R"(expected key names such as w, up, keypad-8, pad-a or stick-left, not "pause")"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.names);
    key_bindings keys;
    ASSERT_EQ(keys.bind(game_key::up, "w pad-y stick-up pad-x"), "");
    EXPECT_EQ(keys.bind(r.key, r.names), r.error);
    EXPECT_EQ(keys.for_usage(usb::s), letter_s);  // nothing of the list was bound
    EXPECT_EQ(keys.for_usage(usb::w), arrow_up);
  }
}

// Esc bound elsewhere leaves the keyboard nothing to end the game with,
// unless another key is bound to Esc; the same key or button named again
// for its own game key is no conflict.
TEST(key_bindings, NoBindingLeavesTheKeyboardWithoutEsc) {
  const struct {
    std::vector<std::pair<game_key, const char*>> bindings;
    const char* lockout;
  } cases[] = {
      {{}, ""},
      {{{game_key::up, "escape"}},
       "--key-up: escape would leave no key for the PC's Esc, which ends the game; give it "
       "another with --key-escape"},
      {{{game_key::space, "esc"}},
       "--key-space: escape would leave no key for the PC's Esc, which ends the game; give it "
       "another with --key-escape"},
      {{{game_key::up, "escape"}, {game_key::escape, "q"}}, ""},
      {{{game_key::escape, "escape q"}}, ""},
      {{{game_key::up, "w pad-y"}, {game_key::up, "w pad-y"}}, ""},
  };
  for (const auto& c : cases) {
    key_bindings keys;
    for (const auto& [key, names] : c.bindings) ASSERT_EQ(keys.bind(key, names), "") << names;
    EXPECT_EQ(keys.lockout(), c.lockout) << c.bindings.size();
  }
}

}  // namespace
}  // namespace host::input
