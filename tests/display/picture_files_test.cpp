/*
 * Writes small palette and picture files, loads them with the game's code on a modelled machine,
 * and checks the colour registers, buffers and pixels. Files that are too long, too short or
 * absent are covered as well as full ones.
 */
#include <gtest/gtest.h>

#include "display/picture_files.h"
#include "display/vga_mode.h"
#include "game_test.h"

namespace {

using picture_files_test = game_test;

std::vector<uint8_t> counting_bytes(std::size_t count, int step = 1) {
  std::vector<uint8_t> bytes(count);
  // Kept below 64, since a VGA colour register holds six bits per component.
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>((i * step) % 64);
  return bytes;
}

TEST_F(picture_files_test, PaletteLoadsEntriesOneTo255AndKeepsEntryZeroBlack) {
  std::vector<uint8_t> palette = counting_bytes(768, 5);
  // White in the file, so black in entry 0 shows that the file's value was not used.
  palette[0] = palette[1] = palette[2] = 63;
  palette.resize(900, 0x3F);  // bytes past 767 are ignored
  data_.write("palette", palette);
  run([] {
    game::set_unchained_mode();
    game::load_palette("palette");
  });
  EXPECT_EQ(vga().dac(0), (std::array<uint8_t, 3>{0, 0, 0}));
  for (int i : {1, 100, 255}) {
    EXPECT_EQ(vga().dac(i),
              (std::array<uint8_t, 3>{palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]}))
        << i;
  }
}

TEST_F(picture_files_test, ShortPaletteLeavesTheMissingEntriesBlack) {
  data_.write("palette", std::vector<uint8_t>(30, 20));  // entries 0 to 9
  run([] {
    game::set_unchained_mode();
    game::load_palette("palette");
  });
  EXPECT_EQ(vga().dac(9), (std::array<uint8_t, 3>{20, 20, 20}));
  EXPECT_EQ(vga().dac(10), (std::array<uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(vga().dac(255), (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST_F(picture_files_test, SpriteBlocksAreReadCountTimesIntoTheSameBuffer) {
  std::vector<uint8_t> two_blocks(800);
  // A 20x20 sprite takes 400 bytes, so the file holds one block of 1s and one of 2s.
  for (std::size_t i = 0; i < two_blocks.size(); ++i) two_blocks[i] = i < 400 ? 1 : 2;
  data_.write("two.pic", two_blocks);
  data_.write("short.pic", std::vector<uint8_t>(150, 3));
  static game::sprite20 buffer;
  std::fill(std::begin(buffer), std::end(buffer), uint8_t{9});

  // A count of 0 succeeds but stores nothing, leaving the 9s in place.
  EXPECT_EQ(run([] { game::load_sprite20("two.pic", buffer, 0); }), 0);
  EXPECT_EQ(buffer[0], 9);
  run([] { game::load_sprite20("two.pic", buffer, 1); });
  EXPECT_EQ(buffer[399], 1);
  run([] { game::load_sprite20("two.pic", buffer, 2); });
  EXPECT_EQ(buffer[0], 2);
  run([] { game::load_sprite20("short.pic", buffer, 1); });
  EXPECT_EQ(buffer[149], 3);
  EXPECT_EQ(buffer[150], 2);  // beyond a short file the buffer keeps its bytes
}

TEST_F(picture_files_test, AMissingFileEndsTheProgramWithStatusOne) {
  static game::sprite40 buffer;
  // The missing file ends the program even with a count of 0.
  EXPECT_EQ(run([] { game::load_sprite40("nothing.pic", buffer, 0); }), 1);
  EXPECT_EQ(run([] { game::load_palette("palette"); }), 1);
  EXPECT_EQ(run([] { game::show_title_picture(); }), 1);
}

TEST_F(picture_files_test, TitleIsDrawnColumnByColumnOnTheShownPage) {
  std::vector<uint8_t> title(64000);
  for (std::size_t k = 0; k < title.size(); ++k) title[k] = static_cast<uint8_t>(k % 251);
  data_.write("title.pic", title);
  run([] {
    game::set_unchained_mode();
    game::display_state.shown_page = 1;
    game::display_state.hidden_page = 0;
    game::show_title_picture();
  });
  const uint16_t page = 80 * 200;
  struct byte_place {
    std::size_t k;
    int x, y;
  };
  // Byte k belongs at column k / 200, row k % 200: 200 is the top of column 1, 63999 the bottom of
  // column 319.
  for (const auto& b : {byte_place{0, 0, 0}, byte_place{199, 0, 199}, byte_place{200, 1, 0},
                        byte_place{63999, 319, 199}}) {
    EXPECT_EQ(pixel(page, b.x, b.y), title[b.k]) << b.k;
  }
  // Drawing is back on page 0, the hidden one, while page 1 is displayed.
  EXPECT_EQ(display().draw_offset, 0);
  EXPECT_EQ(vga().start_address(), page);
}

TEST_F(picture_files_test, ShortTitleRepeatsItsLastByte) {
  data_.write("title.pic", {5, 6, 7});
  run([] {
    game::set_unchained_mode();
    game::display_state.shown_page = 1;
    game::show_title_picture();
  });
  const uint16_t page = 80 * 200;
  // Three bytes fill rows 0 to 2 of column 0; from row 3 on, the last byte, 7, is repeated to the
  // final pixel.
  EXPECT_EQ(pixel(page, 0, 1), 6);
  EXPECT_EQ(pixel(page, 0, 2), 7);
  EXPECT_EQ(pixel(page, 0, 3), 7);
  EXPECT_EQ(pixel(page, 319, 199), 7);
}

}  // namespace
