/*
 * Checks the program icon drawn from a predator picture and a palette, and its form as a C++
 * header. Sample points are given in 48ths of the side, so one set of expectations serves every
 * size tested.
 */
#include "art/icon.h"

#include <gtest/gtest.h>

#include "art/error.h"
#include "art_fixtures.h"

namespace art {
namespace {

// A predator that is one block of colour 20 down the middle.
picture block_predator() {
  picture predator(40, 40);
  // The block covers x 14 to 25 and y 4 to 35, which leaves water at both sides for the test to
  // sample.
  for (int y = 4; y < 36; ++y) {
    for (int x = 14; x < 26; ++x) {
      predator.at(x, y) = 20;
    }
  }
  return predator;
}

struct pixel {
  uint8_t r, g, b, a;
  friend bool operator==(const pixel&, const pixel&) = default;
};

// The pixel at a place given in 48ths of the icon's side.
pixel at(const rgba_image& icon, int x48, int y48) {
  // Rounds down, so places 0 to 47 stay inside the icon: at size 16, place 47 gives 15, the last
  // column.
  const int x = x48 * icon.width / 48;
  const int y = y48 * icon.height / 48;
  const uint8_t* p = &icon.rgba[(static_cast<size_t>(y) * icon.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

pixel opaque(const game_palette& palette, int index) {
  const rgb c = palette_to_rgb8(palette)[index];
  return {c.r, c.g, c.b, 255};
}

TEST(icon, EverySizeShowsThePredatorOnWaterWithRoundedCorners) {
  const game_palette palette = testing::distinct_palette();
  for (const int size : {16, 24, 48, 64, 256}) {
    const rgba_image icon = make_icon(block_predator(), palette, size);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    ASSERT_EQ(icon.rgba.size(), static_cast<size_t>(size) * size * 4);
    // The corner may keep some cover from a smoothed edge, but less than about a quarter.
    EXPECT_LT(at(icon, 0, 0).a, 64) << size;
    EXPECT_LT(at(icon, 47, 47).a, 64) << size;
    EXPECT_EQ(at(icon, 23, 24), opaque(palette, 20)) << size;  // the predator
    EXPECT_EQ(at(icon, 46, 20), opaque(palette, 75)) << size;  // the water
  }
}

TEST(icon, SizesOutsideTheRangeAreRefused) {
  const game_palette palette = testing::distinct_palette();
  for (const int size : {0, 15, 513}) {
    EXPECT_THROW(make_icon(block_predator(), palette, size), art_error) << size;
  }
}

TEST(icon, TheHeaderHoldsEveryPixel) {
  rgba_image icon{16, 16, std::vector<uint8_t>(16 * 16 * 4, 7)};
  // Makes the last pixel differ from the others, so the search below proves that the list runs to
  // its end.
  icon.rgba.back() = 255;
  const std::string header = icon_header(icon);
  EXPECT_NE(header.find("window_icon_size = 16;"), std::string::npos);
  EXPECT_NE(header.find(" 7, 7, 7, 255,\n};"), std::string::npos)
      << header.substr(header.size() - 40);
}

}  // namespace
}  // namespace art
