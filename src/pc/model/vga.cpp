#include "pc/model/vga.h"

#include <algorithm>

#include "pc/model/default_palette.h"
#include "pc/model/machine.h"
#include "pc/model/text_font.h"

namespace pc::model {

namespace {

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

constexpr uint8_t chain_4_bit = 0x08;
constexpr uint8_t crtc_protect_bit = 0x80;
constexpr uint8_t line_compare_bit_8 = 0x10;  // in the overflow register
constexpr int picture_width = 320;
constexpr unsigned font_bytes_per_character = 32;  // plane 2 keeps 32 rows a glyph
constexpr unsigned text_window_bytes = 0x8000;     // segment 0xB800 to 0xBFFF

// The attribute controller's palette as the BIOS sets it for mode 0x03: the
// 16 text colours' DAC entries (the controller itself is not modelled).
constexpr std::array<uint8_t, 16> text_colour_entries = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

struct register_set {
  std::array<uint8_t, 5> sequencer;
  std::array<uint8_t, 25> crtc;
  std::array<uint8_t, 9> graphics;
  uint8_t misc_output;
};

constexpr register_set mode_13h = {
    {0x03, 0x01, 0x0F, 0x00, 0x0E},
    {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x41, 0x00, 0x00, 0x00,
     0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x40, 0x96, 0xB9, 0xA3, 0xFF},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x05, 0x0F, 0xFF},
    0x63,
};

constexpr register_set mode_03h = {
    {0x03, 0x00, 0x03, 0x00, 0x02},
    {0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
     0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0E, 0x00, 0xFF},
    0x67,
};

}  // namespace

vga::vga() {
  set_bios_mode(0x03);
}

void vga::out_other_byte(uint16_t port, uint8_t value) {
  switch (port) {
    case sequencer_data_port:
      if (sequencer_index_ < sequencer_.size()) {
        sequencer_[sequencer_index_] = value;
        update_window();
      }
      break;
    case misc_output_write_port:
      misc_output_ = value;
      break;
    case graphics_index_port:
      graphics_index_ = value;
      break;
    case graphics_data_port:
      if (graphics_index_ < graphics_.size()) graphics_[graphics_index_] = value;
      update_window();
      break;
    case crtc_index_port:
      crtc_index_ = value;
      break;
    case crtc_data_port:
      if (crtc_index_ >= crtc_.size()) break;
      if (crtc_index_ <= crtc_overflow && (crtc_[crtc_vertical_retrace_end] & crtc_protect_bit)) {
        // Registers 0 to 7 are locked; only line compare bit 8 gets through.
        if (crtc_index_ == crtc_overflow) {
          crtc_[crtc_overflow] = static_cast<uint8_t>((crtc_[crtc_overflow] & ~line_compare_bit_8) |
                                                      (value & line_compare_bit_8));
        }
        break;
      }
      if ((crtc_index_ == crtc_start_high || crtc_index_ == crtc_start_low) &&
          crtc_[crtc_index_] != value) {
        crtc_[crtc_index_] = value;
        if (observer_) observer_->display_start_changed();
        break;
      }
      crtc_[crtc_index_] = value;
      break;
    case dac_state_port:
      dac_read_index_ = value;
      dac_read_component_ = 0;
      dac_reading_ = true;
      break;
    case dac_write_index_port:
      dac_write_index_ = value;
      dac_component_ = 0;
      dac_reading_ = false;
      break;
    case dac_data_port:
      dac_latch_[dac_component_] = value & 0x3F;
      if (++dac_component_ == 3) {
        dac_[dac_write_index_] = dac_latch_;
        dac_component_ = 0;
        ++dac_write_index_;  // wraps from 255 to 0
      }
      break;
    default:
      break;  // the attribute controller and the rest are not modelled
  }
}

uint8_t vga::in_byte(uint16_t port) const {
  switch (port) {
    case sequencer_index_port:
      return static_cast<uint8_t>(sequencer_index_);
    case sequencer_data_port:
      return sequencer_index_ < sequencer_.size()
                 ? static_cast<uint8_t>(sequencer_[sequencer_index_])
                 : 0xFF;
    case graphics_index_port:
      return graphics_index_;
    case graphics_data_port:
      return graphics_index_ < graphics_.size() ? graphics_[graphics_index_] : 0xFF;
    case crtc_index_port:
      return crtc_index_;
    case crtc_data_port:
      return crtc_index_ < crtc_.size() ? crtc_[crtc_index_] : 0xFF;
    case misc_output_read_port:
      return misc_output_;
    case dac_state_port:
      return dac_reading_ ? 0x03 : 0x00;
    case dac_write_index_port:
      return dac_write_index_;
    case dac_data_port: {
      const uint8_t level = dac_[dac_read_index_][dac_read_component_];
      if (++dac_read_component_ == 3) {
        dac_read_component_ = 0;
        ++dac_read_index_;
      }
      return level;
    }
    default:
      return 0xFF;
  }
}

void vga::update_window() {
  // Memory maps 2 and 3 put the adapter at segment 0xB000 or 0xB800: the
  // window at 0xA000 then reaches nothing.
  window_mapped_ = (graphics_[gc_miscellaneous] & 0x08) == 0;
  chain_4_ = sequencer_[seq_memory_mode] & chain_4_bit;
  // Mapped and not chain 4: Map Mask picks the planes.
  const bool planar_window = window_mapped_ && !chain_4_;
  plane_of_mask_.fill(nullptr);
  if (planar_window) {
    for (unsigned p = 0; p < plane_count; ++p) plane_of_mask_[1u << p] = planes_[p].data();
  }
}

void vga::set_bios_mode(uint8_t mode) {
  const bool graphics_256 = mode == 0x13;  // every other mode is taken as 0x03
  const register_set& set = graphics_256 ? mode_13h : mode_03h;
  std::copy(set.sequencer.begin(), set.sequencer.end(), sequencer_.begin());
  crtc_ = set.crtc;
  graphics_ = set.graphics;
  misc_output_ = set.misc_output;
  sequencer_index_ = 0;
  crtc_index_ = graphics_index_ = 0;
  if (graphics_256) {
    for (auto& plane : planes_) plane.fill(video_byte{0});
    dac_ = default_256_colour_palette();
  } else {
    // A screen of blanks in the default attribute, and the font in plane 2.
    planes_[0].fill(video_byte{0x20});
    planes_[1].fill(video_byte{0x07});
    for (std::size_t c = 0; c < text_font.size(); ++c) {
      auto glyph = planes_[2].begin() + static_cast<std::ptrdiff_t>(c * font_bytes_per_character);
      for (const uint8_t row : text_font[c]) *glyph++ = video_byte{row};
      std::fill_n(glyph, font_bytes_per_character - glyph_rows, video_byte{0});
    }
    for (int i = 0; i < 64; ++i) dac_[static_cast<std::size_t>(i)] = ega_colour(i);
  }
  dac_write_index_ = 0;
  dac_component_ = 0;
  dac_read_index_ = 0;
  dac_read_component_ = 0;
  dac_reading_ = false;
  bios_mode_ = graphics_256 ? 0x13 : 0x03;
  update_window();
}

uint8_t vga::text_memory(uint16_t offset) const {
  offset = static_cast<uint16_t>(offset % text_window_bytes);
  return byte_at(offset & 1u, offset & ~1u);
}

void vga::write_text_memory(uint16_t offset, uint8_t value) {
  offset = static_cast<uint16_t>(offset % text_window_bytes);
  planes_[offset & 1u][offset & ~1u] = video_byte{value};
}

uint16_t vga::start_address() const {
  return static_cast<uint16_t>(crtc_[crtc_start_high] << 8 | crtc_[crtc_start_low]);
}

std::array<rgb, 256> vga::palette() const {
  std::array<rgb, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = {widen_dac_level(dac_[i][0]), widen_dac_level(dac_[i][1]),
                  widen_dac_level(dac_[i][2])};
  }
  return colours;
}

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
  picture.indices.resize(static_cast<std::size_t>(picture_width) * rows);
  picture.palette = palette();
  uint8_t* out = picture.indices.data();
  for (unsigned r = 0; r < static_cast<unsigned>(rows); ++r) {
    const unsigned row_start = start + r * stride;
    for (unsigned x = 0; x < picture_width; ++x) {
      *out++ = byte_at(x & 3u, (row_start + (x >> 2) * step) & 0xFFFFu);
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
  picture.indices.resize(static_cast<std::size_t>(picture.width) * picture.height);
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

indexed_picture vga::read_unchained(uint16_t start, int rows) const {
  indexed_picture picture;
  rows = std::max(rows, 0);
  picture.width = picture_width;
  picture.height = rows;
  picture.indices.resize(static_cast<std::size_t>(picture_width) * rows);
  picture.palette = palette();
  uint8_t* out = picture.indices.data();
  for (unsigned r = 0; r < static_cast<unsigned>(rows); ++r) {
    const unsigned row_start = start + r * (picture_width / 4u);
    for (unsigned x = 0; x < picture_width; ++x) {
      *out++ = byte_at(x & 3u, (row_start + (x >> 2)) & 0xFFFFu);
    }
  }
  return picture;
}

}  // namespace pc::model
