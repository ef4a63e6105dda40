#include "display/vga_mode.h"

#include "display/display_state.h"
#include "display/numbers.h"
#include "pc/pc.h"

namespace game {

namespace {

// One 16-bit write: the register index in the low byte, its value in the high.
void write_register(uint16_t index_port, uint8_t index, uint8_t value) {
  pc::out_word(index_port, static_cast<uint16_t>(value << 8 | index));
}

int16_t page_offset(int16_t page) {
  return mul16(mul16(page, display_state.row_bytes), display_state.screen_height);
}

}  // namespace

void set_unchained_mode() {
  display_record& s = display_state;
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
}

void set_240_line_mode() {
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
  display_state.screen_height = 240;
}

void set_text_mode() {
  pc::bios_set_video_mode(0x03);
}

void set_draw_offset(int16_t offset) {
  display_state.draw_offset = static_cast<uint16_t>(offset);
}

void set_display_offset(int16_t offset) {
  const auto address = static_cast<uint16_t>(offset);
  display_state.display_offset = address;
  pc::out_byte(crtc_index_port, 0x0C);  // start address high
  pc::out_byte(crtc_data_port, static_cast<uint8_t>(address >> 8));
  pc::out_byte(crtc_index_port, 0x0D);  // start address low
  pc::out_byte(crtc_data_port, static_cast<uint8_t>(address & 0xFF));
}

void select_draw_page(int16_t page) {
  set_draw_offset(page_offset(page));
}

void show_page(int16_t page) {
  set_display_offset(page_offset(page));
}

void exchange_pages() {
  display_record& s = display_state;
  const int8_t composed = s.hidden_page;
  s.hidden_page = s.shown_page;
  s.shown_page = composed;
}

}  // namespace game
