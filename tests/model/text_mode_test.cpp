// Text mode 0x03: the BIOS teletype into text memory, and the scan-out of
// cells through the font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/model/teletype.h"
#include "pc/model/text_font.h"
#include "pc/model/vga.h"

namespace pc::model {
namespace {

class text_mode : public ::testing::Test {
 protected:
  void SetUp() override {
    v.set_bios_mode(0x03);
    tty.home();
  }
  void write(const std::string& bytes) {
    for (char b : bytes) tty.write(static_cast<uint8_t>(b));
  }
  uint8_t character(int row, int column) const {
    return v.text_memory(static_cast<uint16_t>((row * 80 + column) * 2));
  }
  uint8_t attribute(int row, int column) const {
    return v.text_memory(static_cast<uint16_t>((row * 80 + column) * 2 + 1));
  }
  std::string row_text(int row, int length) const {
    std::string text;
    for (int c = 0; c < length; ++c) text += static_cast<char>(character(row, c));
    return text;
  }
  uint16_t cursor_register() const {
    return static_cast<uint16_t>(v.crtc(0x0E) << 8 | v.crtc(0x0F));
  }

  vga v;
  teletype tty{v};
};

std::string lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::to_string(i) + "\r\n";
  return text;
}

TEST_F(text_mode, TheTeletypeWritesCellsAndMovesTheCursorAsTheBiosDoes) {
  struct stream_case {
    const char* name;
    std::string bytes;
    int row, column;                // the cursor afterwards
    std::vector<std::string> rows;  // the first rows' text, as long as given
  };
  const stream_case cases[] = {
      {"characters", "Ab!", 0, 3, {"Ab!  "}},
      {"cr lf", "ab\r\ncd", 1, 2, {"ab ", "cd "}},
      {"lf keeps the column", "ab\ncd", 1, 4, {"ab    ", "  cd  "}},
      {"cr overwrites", "abc\rX", 0, 1, {"Xbc"}},
      {"backspace moves left, erases nothing", "abc\b\bX", 0, 2, {"aXc"}},
      {"backspace stops at the row start", "\r\n\bX", 1, 1, {" ", "X"}},
      {"bell shows nothing", "a\ab", 0, 2, {"ab "}},
      {"other controls are characters",
       std::string("\x01\x09\x1B\x00", 4),
       0,
       4,
       {std::string("\x01\x09\x1B\x00 ", 5)}},
      {"the last column wraps", std::string(80, 'x') + "y", 1, 1, {std::string(80, 'x'), "y "}},
      {"cr lf after a full row",
       std::string(80, 'x') + "\r\n",
       2,
       0,
       {std::string(80, 'x'), std::string(80, ' ')}},
      {"code page 866 bytes", "\x82\xE1\xA5!", 0, 4, {"\x82\xE1\xA5!"}},
      {"25 lines fill the screen", lines(24) + "24", 24, 2, {"0 ", "1 ", "2 "}},
      {"the 26th line scrolls up one row", lines(25) + "25", 24, 2, {"1 ", "2 ", "3 "}},
      {"30 lines scroll five rows", lines(30), 24, 0, {"6 ", "7 "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    write(c.bytes);
    EXPECT_EQ(tty.row(), c.row);
    EXPECT_EQ(tty.column(), c.column);
    EXPECT_EQ(cursor_register(), c.row * 80 + c.column);
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
      EXPECT_EQ(row_text(static_cast<int>(r), static_cast<int>(c.rows[r].size())), c.rows[r])
          << "row " << r;
    }
  }
}

TEST_F(text_mode, ScrollingMovesAttributesAndBlanksTheLastRow) {
  v.write_text_memory(1 * 160 + 1, 0x1E);  // row 1, column 0: yellow on blue
  write("a\r\nb");
  write(std::string(24, '\n'));  // from row 1, the 24th line feed scrolls
  EXPECT_EQ(character(0, 0), 'b');
  EXPECT_EQ(attribute(0, 0), 0x1E);
  EXPECT_EQ(row_text(24, 3), "   ");
  for (int c = 0; c < 80; ++c) EXPECT_EQ(attribute(24, c), 0x07) << "column " << c;
  // Rows 25 and on of text memory are not the screen: untouched.
  EXPECT_EQ(character(25, 0), ' ');
}

TEST_F(text_mode, TheTeletypeWritesNothingInGraphics) {
  v.set_bios_mode(0x13);
  write("abc\r\n");
  EXPECT_EQ(tty.row(), 0);
  EXPECT_EQ(tty.column(), 0);
  EXPECT_EQ(v.plane(0)[0], 0);
  EXPECT_EQ(v.plane(1)[0], 0);
}

TEST_F(text_mode, Mode3ClearsTextMemoryLoadsTheFontAndTheTextRegisters) {
  write("some text");
  v.set_bios_mode(0x13);
  v.set_bios_mode(0x03);
  for (uint16_t offset = 0; offset < 0x8000; offset += 2) {
    ASSERT_EQ(v.text_memory(offset), 0x20) << offset;
    ASSERT_EQ(v.text_memory(static_cast<uint16_t>(offset + 1)), 0x07) << offset;
  }
  for (int c : {0x00, int{'A'}, 0x8E, 0xC4, 0xFF}) {
    for (int y = 0; y < 32; ++y) {
      EXPECT_EQ(v.plane(2)[static_cast<std::size_t>(c * 32 + y)],
                y < 16 ? text_font[static_cast<std::size_t>(c)][static_cast<std::size_t>(y)] : 0)
          << "character " << c << " row " << y;
    }
  }
  EXPECT_FALSE(v.graphics_mode());
  EXPECT_EQ(v.bios_mode(), 0x03);
  EXPECT_EQ(v.sequencer(0x01) & 0x01, 0);  // 9-dot characters
  EXPECT_EQ(v.misc_output(), 0x67);        // the 28 MHz clock: 720 dots a line
  EXPECT_EQ(v.crtc(0x09) & 0x1F, 15);      // 16 scan lines a character row
  EXPECT_EQ(v.displayed_rows(), 25);
  EXPECT_EQ(v.crtc(0x0A), 0x0D);  // the cursor on scan lines 13 and 14
  EXPECT_EQ(v.crtc(0x0B), 0x0E);
  EXPECT_EQ(cursor_register(), 0);
}

// The dots of one cell of the picture, '#' for foreground, '.' for background.
std::vector<std::string> cell_dots(const indexed_picture& picture, int row, int column, int dots,
                                   uint8_t foreground) {
  std::vector<std::string> out;
  for (int y = 0; y < 16; ++y) {
    std::string line;
    for (int x = 0; x < dots; ++x) {
      line += picture.at(column * dots + x, row * 16 + y) == foreground ? '#' : '.';
    }
    out.push_back(line);
  }
  return out;
}

std::vector<std::string> glyph_dots(uint8_t character, char ninth) {
  std::vector<std::string> out;
  for (uint8_t bits : text_font[character]) {
    std::string line;
    for (int x = 7; x >= 0; --x) line += (bits >> x) & 1 ? '#' : '.';
    if (ninth == '=') {
      line += line.back();
    } else if (ninth != '\0') {
      line += ninth;
    }
    out.push_back(line);
  }
  return out;
}

TEST_F(text_mode, ScanOutDrawsEachCellThroughTheFontInItsColours) {
  write("A\xC4\xC4");
  v.write_text_memory(1, 0x1E);  // 'A': yellow (DAC 0x3E) on blue (DAC 0x01)
  write("\r\n");                 // the cursor to row 1, column 0
  const indexed_picture picture = v.scan_out();
  ASSERT_EQ(picture.width, 720);
  ASSERT_EQ(picture.height, 400);
  EXPECT_EQ(picture.palette[0x07], (rgb{170, 170, 170}));

  EXPECT_EQ(cell_dots(picture, 0, 0, 9, 0x3E), glyph_dots('A', '.'));
  EXPECT_EQ(picture.at(8, 0), 0x01);  // the ninth dot: background
  // A line drawing character joins its neighbour through the ninth dot.
  EXPECT_EQ(cell_dots(picture, 0, 1, 9, 0x07), glyph_dots(0xC4, '='));
  // The cursor: scan lines 13 and 14 of its cell, all nine dots lit.
  std::vector<std::string> cursor(16, ".........");
  cursor[13] = cursor[14] = "#########";
  EXPECT_EQ(cell_dots(picture, 1, 0, 9, 0x07), cursor);
  EXPECT_EQ(picture.at(719, 399), 0x00);
}

TEST_F(text_mode, OnlyTheLineDrawingCharactersC0ToDFRepeatTheirEighthDot) {
  // Each character gets a glyph of its eighth dot alone, loaded into plane 2
  // as a program loads a font: the window at A000 on plane 2, then back.
  const struct {
    uint8_t character;
    bool repeats;
  } cases[] = {{0xBF, false}, {0xC0, true}, {0xDF, true}, {0xE0, false}};
  v.out_byte(0x3CE, 0x06);
  v.out_byte(0x3CF, 0x04);  // memory map A000, 64 KiB, text
  v.out_byte(0x3C4, 0x04);
  v.out_byte(0x3C5, 0x06);  // odd/even off
  v.out_byte(0x3C4, 0x02);
  v.out_byte(0x3C5, 0x04);  // plane 2
  for (const auto& c : cases) {
    for (unsigned y = 0; y < 16; ++y) {
      v.write_window(static_cast<uint16_t>(c.character * 32u + y), 0x01);
    }
  }
  v.out_byte(0x3C5, 0x03);
  v.out_byte(0x3C4, 0x04);
  v.out_byte(0x3C5, 0x02);
  v.out_byte(0x3CE, 0x06);
  v.out_byte(0x3CF, 0x0E);  // back to B800, odd/even
  for (int i = 0; i < 4; ++i) tty.write(cases[i].character);
  const indexed_picture picture = v.scan_out();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(::testing::Message() << "character " << std::hex << int{cases[i].character});
    const std::vector<std::string> expected(
        16, std::string(".......#") + (cases[i].repeats ? "#" : "."));
    EXPECT_EQ(cell_dots(picture, 0, i, 9, 0x07), expected);
  }
}

TEST_F(text_mode, ScanOutFollowsClockingModeStartAddressAndCursorRegisters) {
  write("0\r\n1\r\n2");
  v.out_byte(0x3C4, 0x01);
  v.out_byte(0x3C5, 0x01);  // 8-dot characters
  v.out_byte(0x3D4, 0x0C);
  v.out_byte(0x3D5, 0x00);
  v.out_byte(0x3D4, 0x0D);
  v.out_byte(0x3D5, 80);  // start at row 1
  v.out_byte(0x3D4, 0x0A);
  v.out_byte(0x3D5, 0x20);  // cursor off
  const indexed_picture picture = v.scan_out();
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 400);
  EXPECT_EQ(cell_dots(picture, 0, 0, 8, 0x07), glyph_dots('1', '\0'));
  EXPECT_EQ(cell_dots(picture, 1, 0, 8, 0x07), glyph_dots('2', '\0'));
  EXPECT_EQ(cell_dots(picture, 1, 1, 8, 0x07), glyph_dots(' ', '\0'));  // no cursor
}

}  // namespace
}  // namespace pc::model
