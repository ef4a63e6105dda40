// Linux console fonts (PSF version 1 and 2) with their Unicode tables: the
// glyph that each code point is drawn with.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace font {

class font_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct console_font {
  int width = 0;   // dots per row
  int height = 0;  // rows per glyph
  // Each glyph's rows, top first, bytes_per_row() bytes each, leftmost dot
  // in the top bit.
  std::vector<std::vector<uint8_t>> glyphs;
  std::map<char32_t, std::size_t> glyph_of_code_point;

  int bytes_per_row() const { return (width + 7) / 8; }
  // The glyph drawn for a code point, if the font has one.
  const std::vector<uint8_t>* glyph_for(char32_t code_point) const;
};

// Reads a PSF font from its bytes; throws font_error if they are not one or
// it has no Unicode table.
console_font parse_psf(const std::vector<uint8_t>& bytes);

// A file's bytes, gunzipped if it is gzip-compressed (as the fonts of
// /usr/share/consolefonts are); throws font_error if it cannot be read.
std::vector<uint8_t> read_maybe_gzipped(const std::filesystem::path& file);

}  // namespace font
