// The 320-wide unchained 256-colour VGA mode with two pages, in 200 and 240
// rows, and the way back to text mode.
#pragma once

#include <stdint.h>

namespace game {

inline constexpr uint16_t sequencer_index_port = 0x3C4;
inline constexpr uint16_t sequencer_data_port = 0x3C5;
inline constexpr uint16_t crtc_index_port = 0x3D4;
inline constexpr uint16_t crtc_data_port = 0x3D5;
inline constexpr uint16_t misc_output_port = 0x3C2;
inline constexpr uint8_t map_mask_register = 0x02;

int16_t set_unchained_mode();
int16_t set_240_line_mode();
int16_t set_text_mode();
int16_t set_draw_offset(int16_t offset);
int16_t set_display_offset(int16_t offset);
int16_t select_draw_page(int16_t page);
int16_t show_page(int16_t page);

}  // namespace game
