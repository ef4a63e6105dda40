// Keyboard steering: the byte the keyboard controller last delivered becomes
// at most one action per pass.
#pragma once

#include <stdint.h>

namespace game {

// Pi as the game writes it, to two places: the turning step is a sixth of
// it and the heading wraps at twice it, so twelve turns come to 6.28, not a
// full circle. These digits, not a closer pi, give the game's headings.
inline constexpr double truncated_pi = 3.14;
inline constexpr double heading_limit = 2 * truncated_pi;

inline constexpr uint8_t esc_make_code = 0x01;
inline constexpr uint8_t left_make_code = 0x4B;
inline constexpr uint8_t right_make_code = 0x4D;
inline constexpr uint8_t down_make_code = 0x50;
inline constexpr uint8_t up_make_code = 0x48;

uint8_t read_scancode();
void flush_keyboard();
void wrap_heading();
void handle_input();

}  // namespace game
