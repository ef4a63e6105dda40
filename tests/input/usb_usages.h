// USB HID keyboard usages of the keys the tests press.
#pragma once

#include <cstdint>

namespace host::input::usb {

// The values are usage IDs from the keyboard page of the USB HID standard. They name a key by its
// place on the keyboard, not by the character it types.
constexpr uint16_t a = 0x04;
constexpr uint16_t d = 0x07;
constexpr uint16_t s = 0x16;
constexpr uint16_t w = 0x1A;
constexpr uint16_t enter = 0x28;
constexpr uint16_t escape = 0x29;
constexpr uint16_t space = 0x2C;
constexpr uint16_t caps_lock = 0x39;
constexpr uint16_t f12 = 0x45;
constexpr uint16_t delete_key = 0x4C;
constexpr uint16_t right = 0x4F;
constexpr uint16_t left = 0x50;
constexpr uint16_t down = 0x51;
constexpr uint16_t up = 0x52;
constexpr uint16_t keypad_enter = 0x58;
// Keypad keys have usages of their own: keypad_6 is 0x5E while right is 0x4F, so a test can press
// either key for the same direction.
constexpr uint16_t keypad_4 = 0x5C;
constexpr uint16_t keypad_6 = 0x5E;
constexpr uint16_t keypad_8 = 0x60;
constexpr uint16_t f13 = 0x68;
constexpr uint16_t mute = 0x7F;
constexpr uint16_t left_gui = 0xE3;
constexpr uint16_t left_shift = 0xE1;
constexpr uint16_t left_alt = 0xE2;
constexpr uint16_t right_control = 0xE4;

}  // namespace host::input::usb
