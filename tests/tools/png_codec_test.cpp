#include "art/png_codec.h"

#include <gtest/gtest.h>
#include <png.h>

#include "art/error.h"
#include "art_fixtures.h"

namespace art {
namespace {

// Gives the decoder's message, or an empty string if it accepted the bytes. The searches in the
// tests find nothing in an empty string, so a wrongly accepted file fails them.
std::string error_of(const std::vector<uint8_t>& bytes) {
  try {
    decode_indexed_png(bytes, "in.png");
  } catch (const art_error& e) {
    return e.what();
  }
  return "";
}

TEST(indexed_png, WrittenPicturesReadBackWithTheirPalette) {
  const auto plte = palette_to_rgb8(testing::distinct_palette());
  for (const bool transparent : {false, true}) {
    // Width and height differ, so a swap of the two cannot go unnoticed.
    const picture picture = testing::patterned(33, 17, 1);
    const indexed_png png =
        decode_indexed_png(encode_indexed_png(picture, plte, transparent), "p.png");
    EXPECT_EQ(png.picture, picture);
    EXPECT_EQ(png.plte, std::vector<rgb>(plte.begin(), plte.end()));
  }
}

TEST(indexed_png, WritingTheSamePictureGivesTheSameBytes) {
  const auto plte = palette_to_rgb8(testing::distinct_palette());
  const picture picture = testing::patterned(40, 40, 2);
  EXPECT_EQ(encode_indexed_png(picture, plte, true), encode_indexed_png(picture, plte, true));
}

TEST(indexed_png, ReadsLowBitDepthsAsOneIndexAPixel) {
  for (const int depth : {1, 2, 4}) {
    // 13 pixels do not fill whole bytes at any of these depths: at 2 bits a row takes 26 bits, so
    // 6 bits of its fourth byte are padding that must not become pixels.
    picture picture(13, 5);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 13; ++x) {
        picture.at(x, y) = static_cast<uint8_t>((x + 3 * y) % (1 << depth));
      }
    }
    // The entries share one colour, so the indices must be read as stored; they could not be
    // recovered from colours.
    const std::vector<rgb> plte(static_cast<size_t>(1 << depth), rgb{10, 20, 30});
    const indexed_png png = decode_indexed_png(testing::indexed_png(picture, depth, plte), "p");
    EXPECT_EQ(png.picture, picture) << depth << "-bit";
    EXPECT_EQ(png.plte.size(), plte.size());
  }
}

TEST(indexed_png, RefusesOtherColourTypesNamingThem) {
  const struct {
    int type;
    const char* name;
  } cases[] = {{PNG_COLOR_TYPE_RGB, "(RGB)"},
               {PNG_COLOR_TYPE_RGB_ALPHA, "(RGBA)"},
               {PNG_COLOR_TYPE_GRAY, "(greyscale)"},
               {PNG_COLOR_TYPE_GRAY_ALPHA, "(greyscale with alpha)"}};
  for (const auto& c : cases) {
    const std::string message = error_of(testing::non_indexed_png(c.type, 20, 20));
    EXPECT_NE(message.find("in.png\": colour type is"), std::string::npos) << message;
    EXPECT_NE(message.find(c.name), std::string::npos) << message;
    EXPECT_NE(message.find("not 3 (indexed)"), std::string::npos) << message;
  }
}

TEST(indexed_png, RefusesFilesThatAreNotWholePngs) {
  const auto plte = palette_to_rgb8(testing::distinct_palette());
  std::vector<uint8_t> bytes = encode_indexed_png(testing::patterned(20, 20, 0), plte, true);
  // Nine bytes are more than the 8-byte signature, so the content is refused and not the length.
  EXPECT_NE(error_of({'n', 'o', 't', ' ', 'p', 'n', 'g', '!', '!'}).find("not a PNG"),
            std::string::npos);
  // The first half still has the signature, so the fault reported is a broken PNG.
  bytes.resize(bytes.size() / 2);
  EXPECT_NE(error_of(bytes).find("bad PNG"), std::string::npos) << error_of(bytes);
}

}  // namespace
}  // namespace art
