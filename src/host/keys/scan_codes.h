// Host keys as the PC keyboard sends them: scan code set 1, make and break
// codes, the 0xE0 prefix of the grey keys. Host keys are named by their USB
// HID usage (keyboard page), which SDL's scancodes and the browser's
// KeyboardEvent.code both follow.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "host/script/script.h"

namespace host::input {

struct pc_key {
  uint8_t make_code = 0;
  bool extended = false;  // a grey key: 0xE0 comes first
  // The BIOS stores a keystroke for it; shift, control, alt and the lock
  // keys only change the port.
  bool keystroke = true;
  friend bool operator==(const pc_key&, const pc_key&) = default;
};

// The PC key for a USB HID keyboard usage; none for keys the PC keyboard
// lacks.
std::optional<pc_key> pc_key_for_usage(uint16_t usage);

// The usage of a PC key by its name, as a configuration file writes it ("a",
// "up", "escape", "keypad-8", "lshift"; any case; "esc" and "enter" too);
// none for a name of no key the PC keyboard has.
std::optional<uint16_t> usage_named(std::string_view name);
// The name of a PC key's usage ("" for none).
const char* usage_name(uint16_t usage);

// What the keyboard sends for a press (or a typematic repeat) or a release,
// as events for the modelled keyboard.
std::vector<script_event> key_events(const pc_key& key, bool pressed);

}  // namespace host::input
