// The 320-wide unchained 256-colour VGA mode with two pages, in 200 and 240
// rows, and the way back to text mode. The layout and the pages live in
// display_state.
#pragma once

#include <stdint.h>

namespace game {

inline constexpr uint16_t sequencer_index_port = 0x3C4;
inline constexpr uint16_t sequencer_data_port = 0x3C5;
inline constexpr uint16_t crtc_index_port = 0x3D4;
inline constexpr uint16_t crtc_data_port = 0x3D5;
inline constexpr uint16_t misc_output_port = 0x3C2;
inline constexpr uint8_t map_mask_register = 0x02;

void set_unchained_mode();
void set_240_line_mode();
void set_text_mode();
void set_draw_offset(int16_t offset);
void set_display_offset(int16_t offset);
void select_draw_page(int16_t page);
void show_page(int16_t page);
// The page just composed becomes the one to show next, and the shown one
// the next to compose.
void exchange_pages();

}  // namespace game
