// The keys a script names (`esc`, `left`, ..., `enter`): their PC make codes
// and the characters the BIOS stores with them. The one table of them, for
// the script's reader and writer, the keyboard model's keystrokes and the
// host's key map.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace host {

struct key_name {
  std::string_view name;
  uint8_t make_code;
  uint8_t character;
};

inline constexpr std::array<key_name, 7> named_keys = {{
    {"esc", 0x01, 0x1B},
    {"left", 0x4B, 0x00},
    {"right", 0x4D, 0x00},
    {"up", 0x48, 0x00},
    {"down", 0x50, 0x00},
    {"space", 0x39, 0x20},
    {"enter", 0x1C, 0x0D},
}};

// The named key with this name, or null.
constexpr const key_name* key_named(std::string_view name) {
  for (const key_name& key : named_keys) {
    if (key.name == name) return &key;
  }
  return nullptr;
}

// The named key with this make code, or null.
constexpr const key_name* key_with_code(uint8_t make_code) {
  for (const key_name& key : named_keys) {
    if (key.make_code == make_code) return &key;
  }
  return nullptr;
}

// The make code of a named key, for tables written by name.
consteval uint8_t make_code_of(std::string_view name) {
  return key_named(name)->make_code;
}

// The character the BIOS stores for a make code (0 for keys without one).
constexpr uint8_t character_for(uint8_t make_code) {
  const key_name* key = key_with_code(make_code);
  return key ? key->character : 0;
}

}  // namespace host
