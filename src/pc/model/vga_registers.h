// The VGA's ports and the indices of the registers the model keeps, shared
// by the adapter's files (vga.cpp, bios_modes.cpp, scan_out.cpp).
#pragma once

#include <cstdint>

namespace pc::model::vga_registers {

enum : uint16_t {
  attribute_port = 0x3C0,
  misc_output_write_port = 0x3C2,
  sequencer_index_port = 0x3C4,
  sequencer_data_port = 0x3C5,
  dac_state_port = 0x3C7,  // write: read index
  dac_write_index_port = 0x3C8,
  dac_data_port = 0x3C9,
  misc_output_read_port = 0x3CC,
  graphics_index_port = 0x3CE,
  graphics_data_port = 0x3CF,
  crtc_index_port = 0x3D4,
  crtc_data_port = 0x3D5,
};

enum : uint8_t {
  seq_clocking_mode = 0x01,
  seq_map_mask = 0x02,
  seq_memory_mode = 0x04,
  gc_miscellaneous = 0x06,
  crtc_horizontal_display_end = 0x01,
  crtc_overflow = 0x07,
  crtc_max_scan_line = 0x09,
  crtc_cursor_start = 0x0A,
  crtc_cursor_end = 0x0B,
  crtc_start_high = 0x0C,
  crtc_start_low = 0x0D,
  crtc_cursor_high = 0x0E,
  crtc_cursor_low = 0x0F,
  crtc_vertical_retrace_end = 0x11,
  crtc_vertical_display_end = 0x12,
  crtc_offset = 0x13,
  crtc_underline = 0x14,
  crtc_mode_control = 0x17,
};

// Text mode keeps a glyph's rows in plane 2, 32 rows a character.
constexpr unsigned font_bytes_per_character = 32;

}  // namespace pc::model::vga_registers
