#include "pc/model/default_palette.h"

#include <cstddef>

namespace pc::model {

namespace {

// The sixteen colours of the EGA, then a grey ramp.
constexpr std::array<uint32_t, 16> ega_colours = {
    0x000000, 0x00002A, 0x002A00, 0x002A2A, 0x2A0000, 0x2A002A, 0x2A1500, 0x2A2A2A,
    0x151515, 0x15153F, 0x153F15, 0x153F3F, 0x3F1515, 0x3F153F, 0x3F3F15, 0x3F3F3F};
constexpr std::array<uint8_t, 16> grey_ramp = {0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                                               0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};

// Nine groups of 24 hues: intensity high, medium, low, each at saturation
// high, medium, low. A hue names, per component, one of the group's five
// levels.
constexpr std::array<std::array<uint8_t, 5>, 9> hue_levels = {{
    {0x00, 0x10, 0x1F, 0x2F, 0x3F},
    {0x1F, 0x27, 0x2F, 0x37, 0x3F},
    {0x2D, 0x31, 0x36, 0x3A, 0x3F},
    {0x00, 0x07, 0x0E, 0x15, 0x1C},
    {0x0E, 0x11, 0x15, 0x18, 0x1C},
    {0x14, 0x16, 0x18, 0x1A, 0x1C},
    {0x00, 0x04, 0x08, 0x0C, 0x10},
    {0x08, 0x0A, 0x0C, 0x0E, 0x10},
    {0x0B, 0x0C, 0x0D, 0x0F, 0x10},
}};
constexpr std::array<std::array<uint8_t, 3>, 24> hues = {{
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
    {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
}};

dac_table build_256_colour_palette() {
  dac_table table{};  // 248 to 255 stay black
  for (std::size_t i = 0; i < ega_colours.size(); ++i) {
    const uint32_t c = ega_colours[i];
    table[i] = {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                static_cast<uint8_t>(c)};
  }
  for (std::size_t i = 0; i < grey_ramp.size(); ++i) {
    table[16 + i] = {grey_ramp[i], grey_ramp[i], grey_ramp[i]};
  }
  std::size_t entry = 32;
  for (const auto& levels : hue_levels) {
    for (const auto& hue : hues) {
      table[entry++] = {levels[hue[0]], levels[hue[1]], levels[hue[2]]};
    }
  }
  return table;
}

}  // namespace

const dac_table& default_256_colour_palette() {
  static const dac_table table = build_256_colour_palette();
  return table;
}

std::array<uint8_t, 3> ega_colour(int index) {
  // Bits 2, 1, 0 carry red, green, blue at 2/3 strength; bits 5, 4, 3 add 1/3.
  const auto level = [index](int strong_bit, int weak_bit) {
    return static_cast<uint8_t>(((index >> strong_bit) & 1) * 0x2A +
                                ((index >> weak_bit) & 1) * 0x15);
  };
  return {level(2, 5), level(1, 4), level(0, 3)};
}

}  // namespace pc::model
