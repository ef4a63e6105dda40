#include <gtest/gtest.h>

#include <set>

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
    for (uint32_t o = 1; o < 65535; o += 97) EXPECT_EQ(plane_byte(p, static_cast<uint16_t>(o)), 0);
  }
}

// Leaves every byte of video memory at 0xAA after each mode set, as a BIOS
// that does not clear it would, and the registers as the mode set left them.
class dirty_memory : public pc::model::machine_observer {
 public:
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
    EXPECT_EQ(vga().crtc(0x0C), c.offset >> 8);
    EXPECT_EQ(vga().crtc(0x0D), c.offset & 0xFF);
  }
}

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
  EXPECT_EQ(vga().sequencer(0x02), 0x08);
  const uint16_t page = 80 * 240;
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(plane_byte(p, page - 1), 0);
    EXPECT_EQ(plane_byte(p, page), 75);
    EXPECT_EQ(plane_byte(p, page + 80 * 240 - 1), 75);
    EXPECT_EQ(plane_byte(p, page + 80 * 240), 0);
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
  EXPECT_EQ(machine().clock().now(), before);
}

TEST_F(display_test, SpriteColumnsCrossPlanesFromAnUnalignedStart) {
  static game::sprite20 two_columns{};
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
  run([] { game::scatter_specks(0, 2); });
  EXPECT_EQ(game::random_state, 77u);
  run([] { game::scatter_specks(-3, 2); });
  EXPECT_EQ(game::random_state, 77u);

  game::random_state = 77;
  const int16_t sx = game::random_below(318);
  const int16_t sy = game::random_below(238);
  const int16_t r1 = game::random_below(2);
  const int16_t r2 = game::random_below(2);
  const uint32_t after = game::random_state;
  game::random_state = 77;
  run([] { game::scatter_specks(1, 2); });
  EXPECT_EQ(game::random_state, after);
  std::set<int> columns = {sx, sx + r1, sx + r2 + 1};
  for (int x = 0; x < 320; ++x) {
    EXPECT_EQ(pixel(0, x, sy), columns.contains(x) ? 2 : 0) << x;
  }
}

}  // namespace
