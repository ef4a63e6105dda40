#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <vector>

#include "display/drawing.h"
#include "display/random.h"
#include "display/vga_mode.h"
#include "game_test.h"
#include "pc/pc.h"

namespace {

using display_test = game_test;

TEST_F(display_test, UnchainedModeSetsRegistersFieldsAndClearsMemory) {
  run([] { game::set_unchained_mode(); });
  EXPECT_EQ(display().screen_width, 320);
  EXPECT_EQ(display().screen_height, 200);
  EXPECT_EQ(display().row_bytes, 80);
  EXPECT_EQ(display().draw_offset, 0);
  EXPECT_EQ(display().display_offset, 0);
  EXPECT_EQ(vga().sequencer(0x02), 0x0F);
  EXPECT_EQ(vga().sequencer(0x04), 0x06);
  EXPECT_EQ(vga().crtc(0x17), 0xE3);
  EXPECT_EQ(vga().crtc(0x14), 0x00);
  EXPECT_EQ(vga().start_address(), 0);
  EXPECT_EQ(vga().displayed_rows(), 200);
  EXPECT_EQ(vga().row_bytes(), 80);
  for (int p = 0; p < 4; ++p) {
    // Samples every 97th offset and leaves out 0 and 65535, which the mode set does not clear.
    for (uint32_t o = 1; o < 65535; o += 97) EXPECT_EQ(plane_byte(p, static_cast<uint16_t>(o)), 0);
  }
}

// Leaves every byte of video memory at 0xAA after each mode set, as a BIOS
// that does not clear it would, and the registers as the mode set left them.
class dirty_memory : public pc::model::machine_observer {
 public:
  // Runs when the BIOS mode is set, ahead of the game's own clearing, so whatever the game leaves
  // alone still reads 0xAA.
  void video_mode_set(uint8_t /*mode*/) override {
    pc::model::vga& v = pc::model::machine::current()->video();
    const auto write_sequencer = [&v](uint8_t index, uint8_t value) {
      v.out_byte(0x3C4, index);
      v.out_byte(0x3C5, value);
    };
    const uint8_t memory_mode = v.sequencer(0x04);
    const uint8_t map_mask = v.sequencer(0x02);
    write_sequencer(0x04, 0x06);  // unchained: a window write reaches four planes
    write_sequencer(0x02, 0x0F);
    for (uint32_t offset = 0; offset < 65536; ++offset) {
      v.write_window(static_cast<uint16_t>(offset), 0xAA);
    }
    write_sequencer(0x04, memory_mode);
    write_sequencer(0x02, map_mask);
    // The writes above moved the sequencer index, so it is put back to 0 as well.
    v.out_byte(0x3C4, 0x00);
  }
};

TEST_F(display_test, TheGameClearsVideoMemoryItselfButItsFirstAndLastByte) {
  dirty_memory observer;
  observe_with(observer);
  run([] { game::set_unchained_mode(); });
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(::testing::Message() << "plane " << p);
    EXPECT_EQ(plane_byte(p, 0), 0xAA);
    EXPECT_EQ(plane_byte(p, 65535), 0xAA);
    uint32_t dirty = 0;
    for (uint32_t o = 1; o < 65535; ++o) dirty += plane_byte(p, static_cast<uint16_t>(o)) != 0;
    EXPECT_EQ(dirty, 0u);
  }
}

TEST_F(display_test, TwoHundredFortyLineModeReprogramsVerticalTiming) {
  run([] { game::set_240_line_mode(); });
  EXPECT_EQ(display().screen_height, 240);
  EXPECT_EQ(display().row_bytes, 80);
  EXPECT_EQ(vga().misc_output(), 0xE3);
  // Display end is 0xDF with bit 8 taken from 0x07, making 0x1DF: 480 scan lines, two for each of
  // the 240 rows. Bit 7 of 0x11 locks registers 0 to 7, so 0x06 and 0x07 must be written before it
  // is set.
  const std::pair<uint8_t, uint8_t> crtc[] = {{0x06, 0x0D}, {0x07, 0x3E}, {0x10, 0xEA},
                                              {0x11, 0xAC}, {0x12, 0xDF}, {0x15, 0xE7},
                                              {0x16, 0x06}};
  for (const auto& [index, value] : crtc) EXPECT_EQ(vga().crtc(index), value) << int{index};
  EXPECT_EQ(vga().displayed_rows(), 240);
}

TEST_F(display_test, PagesStartWhereRowsTimesHeightSay) {
  struct page_case {
    bool tall;
    int16_t page;
    uint16_t offset;
  };
  const page_case cases[] = {
      {false, 0, 0}, {false, 1, 80 * 200}, {true, 0, 0}, {true, 1, 80 * 240}};
  for (const auto& c : cases) {
    run([&c] {
      c.tall ? game::set_240_line_mode() : game::set_unchained_mode();
      game::select_draw_page(c.page);
      game::show_page(c.page);
    });
    EXPECT_EQ(display().draw_offset, c.offset);
    EXPECT_EQ(display().display_offset, c.offset);
    // The start address is split over two registers: page 1 of the 200-line mode starts at 16000,
    // 0x3E80, giving 0x3E and 0x80.
    EXPECT_EQ(vga().crtc(0x0C), c.offset >> 8);
    EXPECT_EQ(vga().crtc(0x0D), c.offset & 0xFF);
  }
}

// The two offsets are independent: choosing where to draw must not move the picture, and moving
// the picture must not redirect drawing.
TEST_F(display_test, DrawOffsetWritesNoRegisterAndDisplayOffsetLeavesDrawing) {
  run([] { game::set_240_line_mode(); });
  const uint64_t before = machine().clock().now();
  run([] { game::set_draw_offset(1234); });
  EXPECT_EQ(machine().clock().now(), before);  // every port write costs time
  EXPECT_EQ(vga().start_address(), 0);
  run([] { game::set_display_offset(80 * 240); });
  EXPECT_EQ(display().draw_offset, 1234);
  EXPECT_EQ(vga().start_address(), 0x4B00);
}

TEST_F(display_test, PutPixelSelectsThePlaneAndAddressesThePage) {
  struct pixel_case {
    int16_t page, x, y;
    int plane;
    uint16_t offset;
  };
  // Plane is x mod 4 and offset is page start + 80 * y + x / 4: x 5, y 2 on page 1 gives plane 1
  // and 19200 + 160 + 1.
  const pixel_case cases[] = {
      {1, 0, 0, 0, 80 * 240},          {1, 5, 2, 1, 80 * 240 + 160 + 1},
      {0, 319, 239, 3, 239 * 80 + 79}, {0, 320, 0, 0, 80},  // past the right edge: the next row
      {0, 0, -1, 0, 65536 - 80},                            // above page 0: the end of the window
  };
  for (const auto& c : cases) {
    enter_play_mode(c.page);
    run([&c] { game::put_pixel(c.x, c.y, 99); });
    EXPECT_EQ(vga().sequencer(0x02), 1 << c.plane);
    for (int p = 0; p < 4; ++p) {
      EXPECT_EQ(plane_byte(p, c.offset), p == c.plane ? 99 : 0) << c.x << "," << c.y;
    }
  }
}

TEST_F(display_test, FillPageCoversExactlyThePage) {
  enter_play_mode(1);
  run([] { game::fill_page(75); });
  // The fill ends with only plane 3 writable, so later drawing must select its planes again.
  EXPECT_EQ(vga().sequencer(0x02), 0x08);
  const uint16_t page = 80 * 240;
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(plane_byte(p, page - 1), 0);
    EXPECT_EQ(plane_byte(p, page), 75);
    EXPECT_EQ(plane_byte(p, page + 80 * 240 - 1), 75);
    EXPECT_EQ(plane_byte(p, page + 80 * 240), 0);
  }
}

// Rows go four pixels a step; a width that is no multiple of four ends each
// row where it says all the same.
TEST_F(display_test, AFillOfAnyWidthEndsItsRowsAtThatWidth) {
  for (const int16_t width : std::initializer_list<int16_t>{1, 3, 4, 5, 7, 8}) {
    enter_play_mode(0);
    display().screen_width = width;
    display().screen_height = 2;
    run([] { game::fill_page(75); });
    EXPECT_EQ(vga().sequencer(0x02), 1 << ((width - 1) & 3)) << width;
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 12; ++x) {
        EXPECT_EQ(pixel(0, x, y), x < width && y < 2 ? 75 : 0) << width << ": " << x << "," << y;
      }
    }
  }
}

// Sprites of every kind of byte: transparent ones scattered among colours.
game::sprite20 pattern20{};
game::sprite40 pattern40{};
void fill_pattern(uint8_t* pattern, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    pattern[i] = static_cast<uint8_t>(i % 7 == 0 || i % 5 == 1 ? 0 : 1 + i % 200);
  }
}
int16_t sprite_x = 0;
int16_t sprite_y = 0;

// The same sprite one put_pixel at a time.
void put_pattern(const uint8_t* pattern, int16_t size, bool shadow) {
  for (int16_t i = 0; i < size; ++i) {
    for (int16_t j = 0; j < size; ++j) {
      const uint8_t b = pattern[i * size + j];
      if (b != 0) {
        game::put_pixel(static_cast<int16_t>(sprite_x + j), static_cast<int16_t>(sprite_y + i),
                        shadow ? game::shadow_colour : b);
      }
    }
  }
}

// The sprite procedures go four bytes a step; what they write, and what it
// costs, is what a pixel at a time writes, from every plane's start and where
// the columns and rows wrap around the window.
TEST_F(display_test, SpritesWriteWhatAPixelAtATimeWrites) {
  fill_pattern(pattern20, sizeof pattern20);
  fill_pattern(pattern40, sizeof pattern40);
  struct procedure_case {
    const char* name;
    void (*whole)();
    void (*by_pixels)();
  };
  const procedure_case procedures[] = {
      {"sprite20", [] { game::draw_sprite20(sprite_x, sprite_y, pattern20); },
       [] { put_pattern(pattern20, 20, false); }},
      {"shadow20", [] { game::draw_shadow20(sprite_x, sprite_y, pattern20); },
       [] { put_pattern(pattern20, 20, true); }},
      {"sprite40", [] { game::draw_sprite40(sprite_x, sprite_y, pattern40); },
       [] { put_pattern(pattern40, 40, false); }},
      {"shadow40", [] { game::draw_shadow40(sprite_x, sprite_y, pattern40); },
       [] { put_pattern(pattern40, 40, true); }},
  };
  struct drawn {
    std::vector<uint8_t> planes;
    uint64_t picoseconds = 0;
  };
  const auto draw = [this](void (*procedure)()) {
    enter_play_mode(0);
    const uint64_t before = machine().clock().now_picoseconds();
    run(procedure);
    drawn d;
    d.picoseconds = machine().clock().now_picoseconds() - before;
    for (int p = 0; p < 4; ++p) {
      d.planes.insert(d.planes.end(), vga().plane(p).begin(), vga().plane(p).end());
    }
    return d;
  };
  for (const procedure_case& procedure : procedures) {
    for (const int16_t x :
         std::initializer_list<int16_t>{0, 1, 2, 3, 6, 301, -1, -2, -3, -4, -32767, 32765}) {
      for (const int16_t y : std::initializer_list<int16_t>{0, -1, 230}) {
        sprite_x = x;
        sprite_y = y;
        const drawn whole = draw(procedure.whole);
        const drawn by_pixels = draw(procedure.by_pixels);
        EXPECT_TRUE(whole.planes == by_pixels.planes) << procedure.name << " at " << x << "," << y;
        EXPECT_EQ(whole.picoseconds, by_pixels.picoseconds) << procedure.name;
      }
    }
  }
}

TEST_F(display_test, SpritesDrawNonZeroPixelsAndShadowsTheirSilhouette) {
  static game::sprite40 one_pixel{};
  one_pixel[41] = 9;  // column 1, row 1
  enter_play_mode(0);
  run([] { game::draw_shadow40(10, 20, one_pixel); });
  EXPECT_EQ(pixel(0, 11, 21), 76);
  run([] { game::draw_sprite40(10, 20, one_pixel); });
  EXPECT_EQ(pixel(0, 11, 21), 9);
  int written = 0;
  for (int p = 0; p < 4; ++p) {
    for (uint32_t o = 0; o < 65536; ++o) written += plane_byte(p, static_cast<uint16_t>(o)) != 0;
  }
  EXPECT_EQ(written, 1);
}

TEST_F(display_test, TransparentSpriteWritesNothing) {
  static game::sprite20 empty{};
  enter_play_mode(0);
  const uint64_t before = machine().clock().now();
  run([] {
    game::draw_sprite20(50, 50, empty);
    game::draw_shadow20(50, 50, empty);
  });
  // Port writes cost time, so an unchanged clock means no plane was even selected for the skipped
  // pixels.
  EXPECT_EQ(machine().clock().now(), before);
}

TEST_F(display_test, SpriteColumnsCrossPlanesFromAnUnalignedStart) {
  static game::sprite20 two_columns{};
  // Column 0 lands on x 23, plane 3 of byte 5; column 1 on x 24, plane 0 of byte 6.
  two_columns[0] = 7;
  two_columns[1] = 8;
  enter_play_mode(0);
  run([] { game::draw_sprite20(23, 0, two_columns); });  // 23 mod 4 = 3
  EXPECT_EQ(plane_byte(3, 5), 7);
  EXPECT_EQ(plane_byte(0, 6), 8);
}

TEST_F(display_test, SpecksTakeFourValuesEachAndStayInTheirRow) {
  enter_play_mode(0);
  game::random_state = 77;
  // A count of zero or less must take no random numbers.
  run([] { game::scatter_specks(0, 2); });
  EXPECT_EQ(game::random_state, 77u);
  run([] { game::scatter_specks(-3, 2); });
  EXPECT_EQ(game::random_state, 77u);

  // Replays the draws in the order the game takes them: x, y, then two offsets of 0 or 1. The
  // largest column is 317 + 1 + 1 = 319, so a speck does not run into the next row.
  game::random_state = 77;
  const int16_t sx = game::random_below(318);
  const int16_t sy = game::random_below(238);
  const int16_t r1 = game::random_below(2);
  const int16_t r2 = game::random_below(2);
  const uint32_t after = game::random_state;
  game::random_state = 77;
  run([] { game::scatter_specks(1, 2); });
  EXPECT_EQ(game::random_state, after);
  // A set, because the columns can coincide: r1 = 0 and r2 = 0 leave only sx and sx + 1.
  std::set<int> columns = {sx, sx + r1, sx + r2 + 1};
  for (int x = 0; x < 320; ++x) {
    EXPECT_EQ(pixel(0, x, sy), columns.contains(x) ? 2 : 0) << x;
  }
}

}  // namespace
