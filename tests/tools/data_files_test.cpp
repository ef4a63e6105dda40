#include "art/data_files.h"

#include <gtest/gtest.h>

#include <ostream>

#include "art/error.h"
#include "art_fixtures.h"

namespace art {
namespace {

struct kind_case {
  const char* name;
  int width;
  int height;
  bool column_major;
  bool transparent_zero;
};

// A case by its file's name, so that test names stay the same in any build.
void PrintTo(const kind_case& c, std::ostream* out) {
  *out << c.name;
}

class picture_kinds : public ::testing::TestWithParam<kind_case> {};

TEST_P(picture_kinds, HaveTheGameSizeAndLayout) {
  const kind_case& c = GetParam();
  const picture_kind* kind = kind_for_file_name(c.name);
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->width, c.width);
  EXPECT_EQ(kind->height, c.height);
  // A pixel takes one byte, so the file length is the area: 40x40 gives 1600.
  EXPECT_EQ(kind->bytes(), static_cast<size_t>(c.width * c.height));
  EXPECT_EQ(kind->column_major, c.column_major);
  EXPECT_EQ(kind->transparent_zero, c.transparent_zero);
}

// In this table the title alone is stored by columns and has no transparent colour; the eight
// sprites are stored by rows and treat index 0 as transparent.
INSTANTIATE_TEST_SUITE_P(files, picture_kinds,
                         ::testing::Values(kind_case{"title.pic", 320, 200, true, false},
                                           kind_case{"torm.pic", 40, 40, false, true},
                                           kind_case{"lif.pic", 20, 20, false, true},
                                           kind_case{"worm.pic", 20, 20, false, true},
                                           kind_case{"rak.pic", 20, 20, false, true},
                                           kind_case{"v1.pic", 20, 20, false, true},
                                           kind_case{"v2.pic", 20, 20, false, true},
                                           kind_case{"tel.pic", 20, 20, false, true},
                                           kind_case{"korg.pic", 20, 20, false, true}));

TEST(picture_kind_lookup, TakesDataOrAssetNamesInAnyFolderAndCase) {
  // The lookups return pointers, so equality here means the very same record and not just one with
  // equal fields.
  EXPECT_EQ(kind_for_file_name("build/data/TORM.PIC"), kind_for_file_name("torm.pic"));
  EXPECT_EQ(kind_for_file_name("assets/torm.png"), kind_for_file_name("torm.pic"));
  EXPECT_EQ(kind_for_file_name("torm.bin"), nullptr);
  EXPECT_EQ(kind_for_file_name("xtorm.pic"), nullptr);
  EXPECT_TRUE(is_palette_file_name("data/PALETTE"));
  EXPECT_FALSE(is_palette_file_name("palette.txt"));
}

TEST(picture_kind_lookup, TellsSizesByLength) {
  EXPECT_EQ(kind_for_length(64000)->data_name, "title.pic");
  EXPECT_EQ(kind_for_length(1600)->data_name, "torm.pic");
  // Seven sprites share this length, so a length of 400 settles the size but not which sprite it
  // is; only the width is checked.
  EXPECT_EQ(kind_for_length(400)->width, 20);
  // 768 is the length of the palette file, which must not pass for a picture.
  EXPECT_EQ(kind_for_length(768), nullptr);
  EXPECT_EQ(kind_for_length(401), nullptr);
}

TEST(picture_data, SpritesAreStoredRowByRowFromTheTop) {
  for (const char* name : {"torm.pic", "lif.pic"}) {
    const picture_kind& kind = *kind_for_file_name(name);
    const picture picture = testing::patterned(kind.width, kind.height, 3);
    const std::vector<uint8_t> bytes = picture_to_data(picture, kind);
    ASSERT_EQ(bytes.size(), kind.bytes());
    for (int y = 0; y < kind.height; ++y) {
      for (int x = 0; x < kind.width; ++x) {
        // In the 40-wide torm.pic, for example, the pixel at (3, 2) is byte 2 * 40 + 3 = 83.
        ASSERT_EQ(bytes[static_cast<size_t>(y * kind.width + x)], picture.at(x, y))
            << name << " (" << x << ", " << y << ")";
      }
    }
    EXPECT_EQ(picture_from_data(bytes, kind, name), picture);
  }
}

TEST(picture_data, TitleIsStoredColumnByColumnFromTheLeft) {
  const picture_kind& kind = *kind_for_file_name("title.pic");
  const picture picture = testing::patterned(320, 200, 5);
  const std::vector<uint8_t> bytes = picture_to_data(picture, kind);
  ASSERT_EQ(bytes.size(), 64000u);
  for (size_t k = 0; k < bytes.size(); ++k) {
    // A column is 200 bytes long, so the quotient is x and the remainder is y: byte 450 is the
    // pixel at (2, 50).
    ASSERT_EQ(bytes[k], picture.at(static_cast<int>(k / 200), static_cast<int>(k % 200))) << k;
  }
  // The second byte is the pixel below the first, not the one beside it.
  EXPECT_EQ(bytes[1], picture.at(0, 1));
  EXPECT_EQ(bytes[200], picture.at(1, 0));
  EXPECT_EQ(picture_from_data(bytes, kind, "title.pic"), picture);
}

TEST(picture_data, RejectsWrongSizes) {
  const picture_kind& sprite = *kind_for_file_name("worm.pic");
  // The sizes are one row too many and another kind's size; the lengths below are one byte short
  // and the title's.
  EXPECT_THROW(picture_to_data(picture(20, 21), sprite), art_error);
  EXPECT_THROW(picture_to_data(picture(40, 40), sprite), art_error);
  EXPECT_THROW(picture_from_data(std::vector<uint8_t>(399), sprite, "w"), art_error);
  EXPECT_THROW(picture_from_data(std::vector<uint8_t>(64000), sprite, "w"), art_error);
}

}  // namespace
}  // namespace art
