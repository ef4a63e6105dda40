#include "display/vga_mode.h"

#include "pc/pc.h"
#include "world/game_state.h"
#include "world/numbers.h"

namespace game {

namespace {

// One 16-bit write: the register index in the low byte, its value in the high.
void write_register(uint16_t index_port, uint8_t index, uint8_t value) {
  pc::out_word(index_port, static_cast<uint16_t>(value << 8 | index));
}

int16_t page_offset(int16_t page) {
  return mul16(mul16(page, game_state.row_bytes), game_state.screen_height);
}

}  // namespace

int16_t set_unchained_mode() {
  game_record& s = game_state;
  pc::bios_set_video_mode(0x13);
  write_register(sequencer_index_port, 0x04, 0x06);  // chain-4 off, odd/even off
  write_register(crtc_index_port, 0x17, 0xE3);       // byte addressing
  write_register(crtc_index_port, 0x14, 0x00);       // doubleword addressing off
  write_register(sequencer_index_port, map_mask_register, 0x0F);
  // Offsets 0 and 65535 are left as the mode set left them.
  s.clear_byte = 0;
  for (s.clear_offset = 1; s.clear_offset < 65535; ++s.clear_offset) {
    pc::write_video(s.clear_offset, s.clear_byte);
  }
  s.screen_width = 320;
  s.screen_height = 200;
  s.row_bytes = div16(s.screen_width, 4);
  s.display_offset = 0;
  s.draw_offset = 0;
  return 0;
}

int16_t set_240_line_mode() {
  set_unchained_mode();
  pc::out_byte(misc_output_port, 0xE3);         // 25 MHz clock, sync polarity for 480 lines
  write_register(crtc_index_port, 0x11, 0x2C);  // unlock registers 0 to 7
  write_register(crtc_index_port, 0x06, 0x0D);  // vertical total
  write_register(crtc_index_port, 0x07, 0x3E);  // overflow
  write_register(crtc_index_port, 0x10, 0xEA);  // vertical retrace start
  write_register(crtc_index_port, 0x11, 0xAC);  // retrace end, lock again
  write_register(crtc_index_port, 0x12, 0xDF);  // vertical display end: 480 lines
  write_register(crtc_index_port, 0x15, 0xE7);  // start vertical blanking
  write_register(crtc_index_port, 0x16, 0x06);  // end vertical blanking
  game_state.screen_height = 240;
  return 0;
}

int16_t set_text_mode() {
  pc::bios_set_video_mode(0x03);
  return 0;
}

int16_t set_draw_offset(int16_t offset) {
  game_state.draw_offset = static_cast<uint16_t>(offset);
  return 0;
}

int16_t set_display_offset(int16_t offset) {
  const auto address = static_cast<uint16_t>(offset);
  game_state.display_offset = address;
  pc::out_byte(crtc_index_port, 0x0C);  // start address high
  pc::out_byte(crtc_data_port, static_cast<uint8_t>(address >> 8));
  pc::out_byte(crtc_index_port, 0x0D);  // start address low
  pc::out_byte(crtc_data_port, static_cast<uint8_t>(address & 0xFF));
  return 0;
}

int16_t select_draw_page(int16_t page) {
  return set_draw_offset(page_offset(page));
}

int16_t show_page(int16_t page) {
  return set_display_offset(page_offset(page));
}

}  // namespace game
