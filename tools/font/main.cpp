// torma-font: makes the model's text-mode character set from a console font.
//
//   torma-font FONT.psf[.gz] OUTPUT.cpp
//
// Reads a PSF font of 8x16 glyphs with a Unicode table and writes a C++
// source that defines pc::model::text_font: the glyph of each code page 866
// byte. Fails, naming the byte, if the font lacks one.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "font/psf_font.h"
#include "font/same_shape.h"
#include "pc/code_page_866.h"

namespace {

std::string source_for(const font::console_font& font, const std::string& origin) {
  std::ostringstream out;
  out << "// Made by torma-font from " << origin << "; do not edit.\n"
      << "#include \"pc/model/text_font.h\"\n\n"
      << "namespace pc::model {\n\n"
      << "const text_font_table text_font = {{\n";
  char hex[8];
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t code_point = pc::code_page_866[byte];
    const std::vector<uint8_t>* glyph = font.glyph_for(code_point);
    if (glyph == nullptr && font::same_shape(code_point) != 0) {
      glyph = font.glyph_for(font::same_shape(code_point));
    }
    if (glyph == nullptr) {
      std::snprintf(hex, sizeof hex, "%02X", byte);
      std::ostringstream why;
      why << "the font has no glyph for byte 0x" << hex << " (U+" << std::uppercase << std::hex
          << static_cast<unsigned>(code_point) << ")";
      throw font::font_error(why.str());
    }
    out << "    {";
    for (std::size_t row = 0; row < glyph->size(); ++row) {
      std::snprintf(hex, sizeof hex, "0x%02X", (*glyph)[row]);
      out << (row == 0 ? "" : ", ") << hex;
    }
    std::snprintf(hex, sizeof hex, "%02X", byte);
    out << "},  // " << hex << "\n";
  }
  out << "}};\n\n}  // namespace pc::model\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: torma-font FONT.psf[.gz] OUTPUT.cpp\n", stderr);
    return 2;
  }
  try {
    const font::console_font font = font::parse_psf(font::read_maybe_gzipped(argv[1]));
    if (font.width != 8 || font.height != 16) {
      throw font::font_error("the font's glyphs are " + std::to_string(font.width) + "x" +
                             std::to_string(font.height) + ", not 8x16");
    }
    const std::string source = source_for(font, std::filesystem::path(argv[1]).filename().string());
    std::ofstream file(argv[2], std::ios::binary);
    file << source;
    if (!file.flush()) throw font::font_error(std::string("cannot write ") + argv[2]);
  } catch (const font::font_error& error) {
    std::fprintf(stderr, "torma-font: %s: %s\n", argv[1], error.what());
    return 1;
  }
  return 0;
}
