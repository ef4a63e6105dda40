// The BIOS's video mode set (interrupt 10h, function 00h): the registers of
// modes 0x13 and 0x03 from its tables, video memory cleared, and for text
// the blank screen and the font in plane 2.
#include <algorithm>

#include "pc/model/default_palette.h"
#include "pc/model/text_font.h"
#include "pc/model/vga.h"
#include "pc/model/vga_registers.h"

namespace pc::model {

using namespace vga_registers;

namespace {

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
  give_pixel_registers();
}

}  // namespace pc::model
