// The monitor's side of the adapter: the picture that the CRT controller
// scans out of video memory for the current registers, in graphics or in
// text.
#include "pc/model/vga.h"
#include "pc/model/vga_registers.h"

namespace pc::model {

using namespace vga_registers;

namespace {

constexpr int picture_width = 320;

// The attribute controller's palette as the BIOS sets it for mode 0x03: the
// 16 text colours' DAC entries (the controller itself is not modelled).
constexpr std::array<uint8_t, 16> text_colour_entries = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

}  // namespace

bool vga::graphics_mode() const {
  return graphics_[gc_miscellaneous] & 0x01;
}

int vga::displayed_rows() const {
  const int overflow = crtc_[crtc_overflow];
  const int display_end =
      crtc_[crtc_vertical_display_end] | ((overflow >> 1) & 1) << 8 | ((overflow >> 6) & 1) << 9;
  const int max_scan_line = crtc_[crtc_max_scan_line];
  int rows = (display_end + 1) / ((max_scan_line & 0x1F) + 1);
  if (max_scan_line & 0x80) rows /= 2;  // double scan
  return rows;
}

namespace {

// Memory bytes per step of the CRT controller's address counter: 4 in
// doubleword mode, 1 in byte mode, 2 in word mode.
int address_step(const std::array<uint8_t, 25>& crtc) {
  if (crtc[crtc_underline] & 0x40) return 4;
  if (crtc[crtc_mode_control] & 0x40) return 1;
  return 2;
}

}  // namespace

int vga::row_bytes() const {
  return crtc_[crtc_offset] * 2 * address_step(crtc_);
}

indexed_picture vga::scan_out() const {
  if (!graphics_mode()) return scan_out_text();
  // The start address counts in the same units as the address counter.
  return scan_out_from(start_address() * static_cast<unsigned>(address_step(crtc_)));
}

indexed_picture vga::composed_page() const {
  if (!graphics_mode()) return {};
  const unsigned shown = start_address() * static_cast<unsigned>(address_step(crtc_));
  const unsigned page_bytes = static_cast<unsigned>(row_bytes() * displayed_rows());
  return scan_out_from(shown < page_bytes ? shown + page_bytes : shown - page_bytes);
}

indexed_picture vga::scan_out_from(unsigned start) const {
  indexed_picture picture;
  const int rows = displayed_rows();
  const unsigned step = static_cast<unsigned>(address_step(crtc_));
  const unsigned stride = static_cast<unsigned>(row_bytes());
  picture.width = picture_width;
  picture.height = rows;
  picture.indices.resize(static_cast<std::size_t>(picture_width) * static_cast<std::size_t>(rows));
  picture.palette = palette();
  uint8_t* out = picture.indices.data();
  constexpr unsigned columns = picture_width / 4;
  // Four pixels for each address: one from each plane, in plane order.
  for (unsigned r = 0; r < static_cast<unsigned>(rows); ++r) {
    const unsigned row_start = start + r * stride;
    if (step == 1 && (row_start & 0xFFFFu) + columns <= plane_bytes) {
      // Consecutive addresses that do not wrap: the planes side by side.
      const unsigned from = row_start & 0xFFFFu;
      for (unsigned column = 0; column < columns; ++column) {
        for (unsigned p = 0; p < plane_count; ++p) out[column * 4 + p] = byte_at(p, from + column);
      }
      out += picture_width;
      continue;
    }
    for (unsigned column = 0; column < columns; ++column) {
      const unsigned offset = (row_start + column * step) & 0xFFFFu;
      for (unsigned p = 0; p < plane_count; ++p) *out++ = byte_at(p, offset);
    }
  }
  return picture;
}

// Each cell: the character in plane 0, its attribute in plane 1 (foreground
// colour in bits 0-3, background in bits 4-6, bit 7 blink, shown steady), the
// glyph's rows in plane 2. A ninth dot repeats the eighth for the line
// drawing characters 0xC0 to 0xDF, as the BIOS sets the attribute
// controller, and is background elsewhere. The cursor lights its scan lines
// in the cell at the cursor location, in the cell's foreground colour.
indexed_picture vga::scan_out_text() const {
  indexed_picture picture;
  const int columns = crtc_[crtc_horizontal_display_end] + 1;
  const int dots = (sequencer_[seq_clocking_mode] & 0x01) ? 8 : 9;
  const int char_height = (crtc_[crtc_max_scan_line] & 0x1F) + 1;
  const int rows = displayed_rows();
  const unsigned step = static_cast<unsigned>(address_step(crtc_));
  const unsigned cells_per_row = crtc_[crtc_offset] * 2u;
  const unsigned cursor =
      static_cast<unsigned>(crtc_[crtc_cursor_high] << 8 | crtc_[crtc_cursor_low]);
  const bool cursor_on = (crtc_[crtc_cursor_start] & 0x20) == 0;
  const int cursor_first = crtc_[crtc_cursor_start] & 0x1F;
  const int cursor_last = crtc_[crtc_cursor_end] & 0x1F;
  picture.width = columns * dots;
  picture.height = rows * char_height;
  picture.indices.resize(static_cast<std::size_t>(picture.width) *
                         static_cast<std::size_t>(picture.height));
  picture.palette = palette();
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // The CRT controller's address counter counts cells; memory holds one
      // every `step` bytes.
      const unsigned address =
          start_address() + static_cast<unsigned>(r) * cells_per_row + static_cast<unsigned>(c);
      const unsigned offset = (address * step) & 0xFFFFu;
      const uint8_t character = byte_at(0, offset);
      const uint8_t attribute = byte_at(1, offset);
      const uint8_t foreground = text_colour_entries[attribute & 0x0Fu];
      const uint8_t background = text_colour_entries[(attribute >> 4) & 0x07u];
      const bool line_drawing = character >= 0xC0 && character <= 0xDF;
      const bool cursor_here = cursor_on && (address & 0xFFFFu) == cursor;
      for (int y = 0; y < char_height; ++y) {
        const bool lit = cursor_here && y >= cursor_first && y <= cursor_last;
        const unsigned glyph_row =
            byte_at(2, character * font_bytes_per_character + static_cast<unsigned>(y));
        const unsigned ninth_dot = line_drawing ? glyph_row & 1u : 0u;
        const unsigned bits = lit ? 0x1FFu : glyph_row << 1 | ninth_dot;
        uint8_t* out = &picture.indices[static_cast<std::size_t>(r * char_height + y) *
                                            static_cast<std::size_t>(picture.width) +
                                        static_cast<std::size_t>(c * dots)];
        // Nine dots from bit 8 down; an 8-dot cell leaves out the last.
        for (int x = 0; x < dots; ++x) out[x] = (bits >> (8 - x)) & 1u ? foreground : background;
      }
    }
  }
  return picture;
}

}  // namespace pc::model
