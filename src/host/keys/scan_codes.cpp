#include "host/keys/scan_codes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "host/script/key_names.h"

namespace host::input {

namespace {

struct mapping {
  uint16_t usage;    // USB HID keyboard page
  const char* name;  // as a configuration file names it
  pc_key key;
};

constexpr pc_key plain(uint8_t code) {
  return {code, false, true};
}
constexpr pc_key grey(uint8_t code) {
  return {code, true, true};
}
constexpr pc_key shift_key(uint8_t code, bool extended = false) {
  return {code, extended, false};
}

constexpr std::array mappings = {
    mapping{0x29, "escape", plain(make_code_of("esc"))},
    mapping{0x1E, "1", plain(0x02)},
    mapping{0x1F, "2", plain(0x03)},
    mapping{0x20, "3", plain(0x04)},
    mapping{0x21, "4", plain(0x05)},
    mapping{0x22, "5", plain(0x06)},
    mapping{0x23, "6", plain(0x07)},
    mapping{0x24, "7", plain(0x08)},
    mapping{0x25, "8", plain(0x09)},
    mapping{0x26, "9", plain(0x0A)},
    mapping{0x27, "0", plain(0x0B)},
    mapping{0x2D, "minus", plain(0x0C)},
    mapping{0x2E, "equals", plain(0x0D)},
    mapping{0x2A, "backspace", plain(0x0E)},
    mapping{0x2B, "tab", plain(0x0F)},
    mapping{0x14, "q", plain(0x10)},
    mapping{0x1A, "w", plain(0x11)},
    mapping{0x08, "e", plain(0x12)},
    mapping{0x15, "r", plain(0x13)},
    mapping{0x17, "t", plain(0x14)},
    mapping{0x1C, "y", plain(0x15)},
    mapping{0x18, "u", plain(0x16)},
    mapping{0x0C, "i", plain(0x17)},
    mapping{0x12, "o", plain(0x18)},
    mapping{0x13, "p", plain(0x19)},
    mapping{0x2F, "leftbracket", plain(0x1A)},
    mapping{0x30, "rightbracket", plain(0x1B)},
    mapping{0x28, "return", plain(make_code_of("enter"))},
    mapping{0xE0, "lctrl", shift_key(0x1D)},
    mapping{0x04, "a", plain(0x1E)},
    mapping{0x16, "s", plain(0x1F)},
    mapping{0x07, "d", plain(0x20)},
    mapping{0x09, "f", plain(0x21)},
    mapping{0x0A, "g", plain(0x22)},
    mapping{0x0B, "h", plain(0x23)},
    mapping{0x0D, "j", plain(0x24)},
    mapping{0x0E, "k", plain(0x25)},
    mapping{0x0F, "l", plain(0x26)},
    mapping{0x33, "semicolon", plain(0x27)},
    mapping{0x34, "apostrophe", plain(0x28)},
    mapping{0x35, "grave", plain(0x29)},
    mapping{0xE1, "lshift", shift_key(0x2A)},
    mapping{0x31, "backslash", plain(0x2B)},
    mapping{0x1D, "z", plain(0x2C)},
    mapping{0x1B, "x", plain(0x2D)},
    mapping{0x06, "c", plain(0x2E)},
    mapping{0x19, "v", plain(0x2F)},
    mapping{0x05, "b", plain(0x30)},
    mapping{0x11, "n", plain(0x31)},
    mapping{0x10, "m", plain(0x32)},
    mapping{0x36, "comma", plain(0x33)},
    mapping{0x37, "period", plain(0x34)},
    mapping{0x38, "slash", plain(0x35)},
    mapping{0xE5, "rshift", shift_key(0x36)},
    mapping{0x55, "keypad-multiply", plain(0x37)},
    mapping{0xE2, "lalt", shift_key(0x38)},
    mapping{0x2C, "space", plain(make_code_of("space"))},
    mapping{0x39, "capslock", shift_key(0x3A)},
    mapping{0x3A, "f1", plain(0x3B)},
    mapping{0x3B, "f2", plain(0x3C)},
    mapping{0x3C, "f3", plain(0x3D)},
    mapping{0x3D, "f4", plain(0x3E)},
    mapping{0x3E, "f5", plain(0x3F)},
    mapping{0x3F, "f6", plain(0x40)},
    mapping{0x40, "f7", plain(0x41)},
    mapping{0x41, "f8", plain(0x42)},
    mapping{0x42, "f9", plain(0x43)},
    mapping{0x43, "f10", plain(0x44)},
    mapping{0x53, "numlock", shift_key(0x45)},
    mapping{0x47, "scrolllock", shift_key(0x46)},
    // The numeric pad sends the same codes with Num Lock on or off.
    mapping{0x5F, "keypad-7", plain(0x47)},
    mapping{0x60, "keypad-8", plain(0x48)},
    mapping{0x61, "keypad-9", plain(0x49)},
    mapping{0x56, "keypad-minus", plain(0x4A)},
    mapping{0x5C, "keypad-4", plain(0x4B)},
    mapping{0x5D, "keypad-5", plain(0x4C)},
    mapping{0x5E, "keypad-6", plain(0x4D)},
    mapping{0x57, "keypad-plus", plain(0x4E)},
    mapping{0x59, "keypad-1", plain(0x4F)},
    mapping{0x5A, "keypad-2", plain(0x50)},
    mapping{0x5B, "keypad-3", plain(0x51)},
    mapping{0x62, "keypad-0", plain(0x52)},
    mapping{0x63, "keypad-period", plain(0x53)},
    mapping{0x64, "nonusbackslash", plain(0x56)},
    mapping{0x44, "f11", plain(0x57)},
    mapping{0x45, "f12", plain(0x58)},
    mapping{0x58, "keypad-enter", grey(0x1C)},
    mapping{0xE4, "rctrl", shift_key(0x1D, true)},
    mapping{0x54, "keypad-divide", grey(0x35)},
    mapping{0xE6, "ralt", shift_key(0x38, true)},
    mapping{0x4A, "home", grey(0x47)},
    mapping{0x52, "up", grey(make_code_of("up"))},
    mapping{0x4B, "pageup", grey(0x49)},
    mapping{0x50, "left", grey(make_code_of("left"))},
    mapping{0x4F, "right", grey(make_code_of("right"))},
    mapping{0x4D, "end", grey(0x4F)},
    mapping{0x51, "down", grey(make_code_of("down"))},
    mapping{0x4E, "pagedown", grey(0x51)},
    mapping{0x49, "insert", grey(0x52)},
    mapping{0x4C, "delete", grey(0x53)},
};

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::optional<uint16_t> usage_named(std::string_view name) {
  if (same_name(name, "esc")) return 0x29;
  if (same_name(name, "enter")) return 0x28;
  for (const mapping& m : mappings) {
    if (same_name(name, m.name)) {
      return m.usage;
    }
  }
  return std::nullopt;
}

const char* usage_name(uint16_t usage) {
  for (const mapping& m : mappings) {
    if (m.usage == usage) {
      return m.name;
    }
  }
  return "";
}

std::optional<pc_key> pc_key_for_usage(uint16_t usage) {
  for (const mapping& m : mappings) {
    if (m.usage == usage) {
      return m.key;
    }
  }
  return std::nullopt;
}

std::vector<script_event> key_events(const pc_key& key, bool pressed) {
  std::vector<script_event> events;
  if (key.extended) {
    events.push_back({0, script_event::kind::raw_byte, 0xE0, 0});
  }
  if (key.keystroke) {
    events.push_back(
        {0, pressed ? script_event::kind::key_down : script_event::kind::key_up, key.make_code, 0});
  } else {
    // No keystroke: only the byte on the port.
    const auto byte = static_cast<uint8_t>(pressed ? key.make_code : key.make_code | 0x80);
    events.push_back({0, script_event::kind::raw_byte, byte, 0});
  }
  return events;
}

}  // namespace host::input
