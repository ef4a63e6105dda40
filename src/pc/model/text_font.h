// The character set that the VGA BIOS loads for text mode: 8x16 glyphs, one
// for each code page 866 byte, made by the build from a console font
// (tools/font).
#pragma once

#include <array>
#include <cstdint>

namespace pc::model {

inline constexpr int glyph_rows = 16;
// A glyph's rows, top first; the leftmost dot is the top bit.
using glyph_rows_t = std::array<uint8_t, glyph_rows>;
using text_font_table = std::array<glyph_rows_t, 256>;

extern const text_font_table text_font;

}  // namespace pc::model
