// Keyboard steering: the byte the keyboard controller last delivered becomes
// at most one action per pass.
#pragma once

#include <stdint.h>

namespace game {

inline constexpr uint8_t esc_make_code = 0x01;
inline constexpr uint8_t left_make_code = 0x4B;
inline constexpr uint8_t right_make_code = 0x4D;
inline constexpr uint8_t down_make_code = 0x50;
inline constexpr uint8_t up_make_code = 0x48;

uint8_t read_scancode();
int16_t flush_keyboard();
int16_t wrap_heading();
int16_t handle_input();

}  // namespace game
