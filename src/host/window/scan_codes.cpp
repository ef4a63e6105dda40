/*
 * Translates the host's keys, named by SDL scancodes, into the PC's scan codes, and those into the
 * events a script would carry. A fixed table pairs each host key with a make code and two flags:
 * whether an E0 byte goes ahead of it, and whether it counts as a keystroke. pc_key_for looks a
 * key up there, and key_events turns the result into one or two events for a press or a release.
 * Nothing is kept between calls, so tracking which keys are down is left to the caller.
 */
#include "host/window/scan_codes.h"

#include <array>
#include <utility>

namespace host::window {

namespace {

// One row of the table: a key of the host's keyboard and what the PC's keyboard sends for it.
struct mapping {
  SDL_Scancode host;
  pc_key key;
};

// A key without the E0 prefix that makes a keystroke.
constexpr pc_key plain(uint8_t code) {
  return {code, false, true};
}
// A key that shares its make code with a plain one and is told apart by the E0 prefix: Home and
// keypad 7 are both 0x47, but only Home is extended.
constexpr pc_key grey(uint8_t code) {
  return {code, true, true};
}
// Modifiers and locks: they make no keystroke of their own, so key_events sends them as bare
// bytes. Right Ctrl and right Alt set `extended`, as they share 0x1D and 0x38 with the left ones;
// right Shift has its own code, 0x36, and needs no prefix.
constexpr pc_key shift_key(uint8_t code, bool extended = false) {
  return {code, extended, false};
}

// Each host key has one row, so the order of rows does not affect the lookup. Make codes must stay
// below 0x80, because key_events uses that bit to mark a release. The array's size is deduced, so
// a new row needs no count changed.
constexpr std::array mappings = {
    mapping{SDL_SCANCODE_ESCAPE, plain(0x01)},
    mapping{SDL_SCANCODE_1, plain(0x02)},
    mapping{SDL_SCANCODE_2, plain(0x03)},
    mapping{SDL_SCANCODE_3, plain(0x04)},
    mapping{SDL_SCANCODE_4, plain(0x05)},
    mapping{SDL_SCANCODE_5, plain(0x06)},
    mapping{SDL_SCANCODE_6, plain(0x07)},
    mapping{SDL_SCANCODE_7, plain(0x08)},
    mapping{SDL_SCANCODE_8, plain(0x09)},
    mapping{SDL_SCANCODE_9, plain(0x0A)},
    mapping{SDL_SCANCODE_0, plain(0x0B)},
    mapping{SDL_SCANCODE_MINUS, plain(0x0C)},
    mapping{SDL_SCANCODE_EQUALS, plain(0x0D)},
    mapping{SDL_SCANCODE_BACKSPACE, plain(0x0E)},
    mapping{SDL_SCANCODE_TAB, plain(0x0F)},
    mapping{SDL_SCANCODE_Q, plain(0x10)},
    mapping{SDL_SCANCODE_W, plain(0x11)},
    mapping{SDL_SCANCODE_E, plain(0x12)},
    mapping{SDL_SCANCODE_R, plain(0x13)},
    mapping{SDL_SCANCODE_T, plain(0x14)},
    mapping{SDL_SCANCODE_Y, plain(0x15)},
    mapping{SDL_SCANCODE_U, plain(0x16)},
    mapping{SDL_SCANCODE_I, plain(0x17)},
    mapping{SDL_SCANCODE_O, plain(0x18)},
    mapping{SDL_SCANCODE_P, plain(0x19)},
    mapping{SDL_SCANCODE_LEFTBRACKET, plain(0x1A)},
    mapping{SDL_SCANCODE_RIGHTBRACKET, plain(0x1B)},
    mapping{SDL_SCANCODE_RETURN, plain(0x1C)},
    mapping{SDL_SCANCODE_LCTRL, shift_key(0x1D)},
    mapping{SDL_SCANCODE_A, plain(0x1E)},
    mapping{SDL_SCANCODE_S, plain(0x1F)},
    mapping{SDL_SCANCODE_D, plain(0x20)},
    mapping{SDL_SCANCODE_F, plain(0x21)},
    mapping{SDL_SCANCODE_G, plain(0x22)},
    mapping{SDL_SCANCODE_H, plain(0x23)},
    mapping{SDL_SCANCODE_J, plain(0x24)},
    mapping{SDL_SCANCODE_K, plain(0x25)},
    mapping{SDL_SCANCODE_L, plain(0x26)},
    mapping{SDL_SCANCODE_SEMICOLON, plain(0x27)},
    mapping{SDL_SCANCODE_APOSTROPHE, plain(0x28)},
    mapping{SDL_SCANCODE_GRAVE, plain(0x29)},
    mapping{SDL_SCANCODE_LSHIFT, shift_key(0x2A)},
    mapping{SDL_SCANCODE_BACKSLASH, plain(0x2B)},
    mapping{SDL_SCANCODE_Z, plain(0x2C)},
    mapping{SDL_SCANCODE_X, plain(0x2D)},
    mapping{SDL_SCANCODE_C, plain(0x2E)},
    mapping{SDL_SCANCODE_V, plain(0x2F)},
    mapping{SDL_SCANCODE_B, plain(0x30)},
    mapping{SDL_SCANCODE_N, plain(0x31)},
    mapping{SDL_SCANCODE_M, plain(0x32)},
    mapping{SDL_SCANCODE_COMMA, plain(0x33)},
    mapping{SDL_SCANCODE_PERIOD, plain(0x34)},
    mapping{SDL_SCANCODE_SLASH, plain(0x35)},
    mapping{SDL_SCANCODE_RSHIFT, shift_key(0x36)},
    mapping{SDL_SCANCODE_KP_MULTIPLY, plain(0x37)},
    mapping{SDL_SCANCODE_LALT, shift_key(0x38)},
    mapping{SDL_SCANCODE_SPACE, plain(0x39)},
    mapping{SDL_SCANCODE_CAPSLOCK, shift_key(0x3A)},
    mapping{SDL_SCANCODE_F1, plain(0x3B)},
    mapping{SDL_SCANCODE_F2, plain(0x3C)},
    mapping{SDL_SCANCODE_F3, plain(0x3D)},
    mapping{SDL_SCANCODE_F4, plain(0x3E)},
    mapping{SDL_SCANCODE_F5, plain(0x3F)},
    mapping{SDL_SCANCODE_F6, plain(0x40)},
    mapping{SDL_SCANCODE_F7, plain(0x41)},
    mapping{SDL_SCANCODE_F8, plain(0x42)},
    mapping{SDL_SCANCODE_F9, plain(0x43)},
    mapping{SDL_SCANCODE_F10, plain(0x44)},
    mapping{SDL_SCANCODE_NUMLOCKCLEAR, shift_key(0x45)},
    mapping{SDL_SCANCODE_SCROLLLOCK, shift_key(0x46)},
    // The numeric pad sends the same codes with Num Lock on or off.
    mapping{SDL_SCANCODE_KP_7, plain(0x47)},
    mapping{SDL_SCANCODE_KP_8, plain(0x48)},
    mapping{SDL_SCANCODE_KP_9, plain(0x49)},
    mapping{SDL_SCANCODE_KP_MINUS, plain(0x4A)},
    mapping{SDL_SCANCODE_KP_4, plain(0x4B)},
    mapping{SDL_SCANCODE_KP_5, plain(0x4C)},
    mapping{SDL_SCANCODE_KP_6, plain(0x4D)},
    mapping{SDL_SCANCODE_KP_PLUS, plain(0x4E)},
    mapping{SDL_SCANCODE_KP_1, plain(0x4F)},
    mapping{SDL_SCANCODE_KP_2, plain(0x50)},
    mapping{SDL_SCANCODE_KP_3, plain(0x51)},
    mapping{SDL_SCANCODE_KP_0, plain(0x52)},
    mapping{SDL_SCANCODE_KP_PERIOD, plain(0x53)},
    mapping{SDL_SCANCODE_NONUSBACKSLASH, plain(0x56)},
    mapping{SDL_SCANCODE_F11, plain(0x57)},
    mapping{SDL_SCANCODE_F12, plain(0x58)},
    mapping{SDL_SCANCODE_KP_ENTER, grey(0x1C)},
    mapping{SDL_SCANCODE_RCTRL, shift_key(0x1D, true)},
    mapping{SDL_SCANCODE_KP_DIVIDE, grey(0x35)},
    mapping{SDL_SCANCODE_RALT, shift_key(0x38, true)},
    mapping{SDL_SCANCODE_HOME, grey(0x47)},
    mapping{SDL_SCANCODE_UP, grey(0x48)},
    mapping{SDL_SCANCODE_PAGEUP, grey(0x49)},
    mapping{SDL_SCANCODE_LEFT, grey(0x4B)},
    mapping{SDL_SCANCODE_RIGHT, grey(0x4D)},
    mapping{SDL_SCANCODE_END, grey(0x4F)},
    mapping{SDL_SCANCODE_DOWN, grey(0x50)},
    mapping{SDL_SCANCODE_PAGEDOWN, grey(0x51)},
    mapping{SDL_SCANCODE_INSERT, grey(0x52)},
    mapping{SDL_SCANCODE_DELETE, grey(0x53)},
};

}  // namespace

// Scans the table from the top; a key with no row, such as Pause or Print Screen, gives no value.
std::optional<pc_key> pc_key_for(SDL_Scancode scancode) {
  for (const mapping& m : mappings) {
    if (m.host == scancode) {
      return m.key;
    }
  }
  return std::nullopt;
}

std::vector<script_event> key_events(const pc_key& key, bool pressed) {
  std::vector<script_event> events;
  if (key.extended) {
    // The prefix has to come before the code it qualifies, and goes out on release as well as on
    // press. Up pressed gives the raw byte 0xE0, then key_down with 0x48.
    events.push_back({0, script_event::kind::raw_byte, 0xE0, 0});
  }
  if (key.keystroke) {
    // The event's kind tells press from release here, so the make code is passed without the
    // release bit.
    events.push_back(
        {0, pressed ? script_event::kind::key_down : script_event::kind::key_up, key.make_code, 0});
  } else {
    // No keystroke: only the byte on the port.
    const auto byte = static_cast<uint8_t>(pressed ? key.make_code : key.make_code | 0x80);
    // Left Ctrl sends 0x1D when pressed and 0x1D | 0x80 = 0x9D when released; right Ctrl released
    // gives 0xE0, then 0x9D.
    events.push_back({0, script_event::kind::raw_byte, byte, 0});
  }
  return events;
}

}  // namespace host::window
