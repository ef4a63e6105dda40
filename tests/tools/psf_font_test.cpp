// Console fonts read through their Unicode tables, in both PSF versions.
#include "font/psf_font.h"

#include <gtest/gtest.h>

#include <vector>

namespace font {
namespace {

void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, static_cast<uint16_t>(v));
  put16(out, static_cast<uint16_t>(v >> 16));
}

// 256 glyphs of 2 rows, glyph g's rows {g, 0xFF - g}. Glyph 1 stands for
// U+0411 and U+0042, glyph 2 for U+0430 and, in a sequence, for U+0041
// U+0301; glyph 3 for U+2500 only in the second place it is named.
std::vector<uint8_t> psf1() {
  std::vector<uint8_t> out = {0x36, 0x04, 0x02, 2};
  for (int g = 0; g < 256; ++g) {
    out.push_back(static_cast<uint8_t>(g));
    out.push_back(static_cast<uint8_t>(0xFF - g));
  }
  for (int g = 0; g < 256; ++g) {
    if (g == 1) {
      put16(out, 0x0411);
      put16(out, 0x0042);
    } else if (g == 2) {
      put16(out, 0x0430);
      put16(out, 0xFFFE);
      put16(out, 0x0041);
      put16(out, 0x0301);
    } else if (g == 3 || g == 4) {
      put16(out, 0x2500);
    }
    put16(out, 0xFFFF);
  }
  return out;
}

// The same in version 2, with a header larger than its 32 bytes.
std::vector<uint8_t> psf2() {
  std::vector<uint8_t> out = {0x72, 0xB5, 0x4A, 0x86};
  for (uint32_t v : {0u, 36u, 1u, 256u, 2u, 2u, 8u, 0u}) put32(out, v);
  for (int g = 0; g < 256; ++g) {
    out.push_back(static_cast<uint8_t>(g));
    out.push_back(static_cast<uint8_t>(0xFF - g));
  }
  for (int g = 0; g < 256; ++g) {
    if (g == 1) {
      out.insert(out.end(), {0xD0, 0x91, 'B'});
    } else if (g == 2) {
      out.insert(out.end(), {0xD0, 0xB0, 0xFE, 'A', 0xCC, 0x81});
    } else if (g == 3 || g == 4) {
      out.insert(out.end(), {0xE2, 0x94, 0x80});
    }
    out.push_back(0xFF);
  }
  return out;
}

TEST(psf_font, BothVersionsGiveEachCodePointItsGlyph) {
  for (const auto& [version, bytes] : {std::pair{1, psf1()}, std::pair{2, psf2()}}) {
    SCOPED_TRACE(version);
    const console_font font = parse_psf(bytes);
    EXPECT_EQ(font.width, 8);
    EXPECT_EQ(font.height, 2);
    ASSERT_EQ(font.glyphs.size(), 256u);
    const std::pair<char32_t, uint8_t> mapped[] = {
        {0x0411, 1}, {0x0042, 1}, {0x0430, 2}, {0x2500, 3}};
    for (const auto& [code_point, glyph] : mapped) {
      ASSERT_NE(font.glyph_for(code_point), nullptr) << static_cast<unsigned>(code_point);
      EXPECT_EQ(*font.glyph_for(code_point), (std::vector<uint8_t>{glyph, uint8_t(0xFF - glyph)}));
    }
    // A sequence's first character is not a glyph of its own.
    EXPECT_EQ(font.glyph_for(0x0041), nullptr);
    EXPECT_EQ(font.glyph_for(0x0301), nullptr);
  }
}

TEST(psf_font, RefusesWhatItCannotMap) {
  std::vector<uint8_t> no_table = psf1();
  no_table[2] = 0x00;
  std::vector<uint8_t> cut = psf2();
  cut.resize(cut.size() - 10);
  const std::vector<uint8_t> cases[] = {{}, {'P', 'N', 'G', 0}, no_table, cut};
  for (const auto& bytes : cases) EXPECT_THROW(parse_psf(bytes), font_error) << bytes.size();
}

}  // namespace
}  // namespace font
