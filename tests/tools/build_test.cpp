#include "art/build.h"

#include <gtest/gtest.h>

#include "art/error.h"
#include "art/files.h"
#include "art_fixtures.h"
#include "temp_directory.h"

namespace art {
namespace {

const picture_kind& kind(const char* name) {
  return *kind_for_file_name(name);
}

// An accepted picture gives an empty string, in which no expected text is found, so the calling
// test fails.
std::string error_of(const indexed_png& png, const picture_kind& k, const game_palette& palette) {
  try {
    picture_from_png(png, k, palette, "art.png");
  } catch (const art_error& e) {
    return e.what();
  }
  return "";
}

class asset_checks : public ::testing::Test {
 protected:
  game_palette palette = testing::distinct_palette();
  // Built from `palette`, so it has to stay declared after it: members are initialised in that
  // order.
  indexed_png png{testing::patterned(20, 20, 0), testing::plte_of(palette)};
};

TEST_F(asset_checks, AcceptAPictureInTheGamePalette) {
  EXPECT_EQ(picture_from_png(png, kind("rak.pic"), palette, "rak.png"), png.picture);
}

TEST_F(asset_checks, RefuseTheWrongSize) {
  EXPECT_NE(error_of(png, kind("torm.pic"), palette).find("is 20x20, but torm.pic must be 40x40"),
            std::string::npos);
}

TEST_F(asset_checks, RefuseAColourThatIsNotTheGamePalettesAtThatIndex) {
  png.picture = picture(20, 20, 1);
  png.picture.at(4, 7) = 99;
  png.plte[99] = rgb{255, 0, 255};
  const std::string message = error_of(png, kind("rak.pic"), palette);
  EXPECT_NE(message.find("art.png\": pixel (4, 7) has colour #ff00ff"), std::string::npos)
      << message;
  EXPECT_NE(message.find("index 99"), std::string::npos) << message;
}

TEST_F(asset_checks, RefuseAnIndexPastTheFilesPalette) {
  // The pattern soon goes past ten entries: pixel (2, 0) has index 2 * 7 + 1 = 15.
  png.plte.resize(10);
  const std::string message = error_of(png, kind("rak.pic"), palette);
  EXPECT_NE(message.find("has index"), std::string::npos) << message;
  EXPECT_NE(message.find("only 10 entries"), std::string::npos) << message;
}

TEST_F(asset_checks, AllowEightBitRoundingOfTheSameLevels) {
  // Level 40 is 162 in 8 bits; an editor writing 40 * 4 = 160 means the same.
  palette[50] = rgb{40, 40, 40};
  png.plte = testing::plte_of(palette);
  // Each of the three divided by 4, rounded down, gives level 40.
  png.plte[50] = rgb{160, 161, 163};
  png.picture.at(0, 0) = 50;
  EXPECT_NO_THROW(picture_from_png(png, kind("rak.pic"), palette, "rak.png"));
}

TEST_F(asset_checks, IgnoreTheColourOfTransparentIndexZeroInSpritesOnly) {
  png.picture.at(0, 0) = 0;
  png.plte[0] = rgb{255, 0, 255};
  EXPECT_NO_THROW(picture_from_png(png, kind("rak.pic"), palette, "rak.png"));
  // The title has no transparent index, so the same false colour at 0 is refused there.
  indexed_png title{picture(320, 200, 0), png.plte};
  EXPECT_NE(error_of(title, kind("title.pic"), palette).find("pixel (0, 0)"), std::string::npos);
}

TEST(png_round_trip, DataFileToPngAndBackKeepsEveryPixel) {
  const game_palette palette = testing::distinct_palette();
  for (const picture_kind& k : picture_kinds()) {
    const std::vector<uint8_t> data = picture_to_data(testing::patterned(k.width, k.height, 9), k);
    const picture from_data = picture_from_data(data, k, "d");
    const indexed_png png = decode_indexed_png(picture_to_png(from_data, k, palette), "p.png");
    // Compares data bytes, not pictures, so that the order in which picture_to_data lays out the
    // pixels is covered both ways.
    EXPECT_EQ(picture_to_data(picture_from_png(png, k, palette, "p.png"), k), data) << k.data_name;
  }
}

TEST(palette_swatches, ShowEveryIndexInRowsOfSixteen) {
  const game_palette palette = testing::distinct_palette();
  const indexed_png png = decode_indexed_png(palette_swatch_png(palette), "s.png");
  ASSERT_EQ(png.picture.width, 256);
  ASSERT_EQ(png.picture.height, 256);
  EXPECT_EQ(png.picture.at(0, 0), 0);
  // Each swatch is 16 pixels square: (17, 3) falls in column 1 of row 0, index 1, and (3, 17) in
  // column 0 of row 1, index 16.
  EXPECT_EQ(png.picture.at(17, 3), 1);
  EXPECT_EQ(png.picture.at(3, 17), 16);
  EXPECT_EQ(png.picture.at(255, 255), 255);
}

class build_folder : public ::testing::Test {
 protected:
  void SetUp() override { testing::write_assets(assets.path(), palette); }
  test_support::temp_directory assets;
  game_palette palette = testing::distinct_palette();
};

TEST_F(build_folder, GivesTheTenFilesWithTheirSizes) {
  const std::vector<data_file> files = build_data(assets.path().string());
  ASSERT_EQ(files.size(), 10u);
  EXPECT_EQ(files[0].name, "palette");
  EXPECT_EQ(files[0].bytes, palette_to_bytes(palette));
  for (size_t i = 1; i < files.size(); ++i) {
    const picture_kind* k = kind_for_file_name(files[i].name);
    ASSERT_NE(k, nullptr) << files[i].name;
    EXPECT_EQ(files[i].bytes.size(), k->bytes()) << files[i].name;
  }
  // The title asset was patterned with seed 0: its data runs down the columns.
  EXPECT_EQ(files[1].name, "title.pic");
  // Byte 1 is pixel (0, 1), 13 + 1 = 14; laid out along the rows it would be (1, 0), which is 8.
  EXPECT_EQ(files[1].bytes[1], testing::patterned(320, 200, 0).at(0, 1));
}

TEST_F(build_folder, WritesIdenticalBytesEveryTime) {
  test_support::temp_directory out1;
  test_support::temp_directory out2;
  write_data(build_data(assets.path().string()), out1.path().string());
  // Neither folder exists yet, so write_data has to make both.
  write_data(build_data(assets.path().string()), (out2.path() / "new" / "data").string());
  for (const char* name : {"palette", "title.pic", "torm.pic", "lif.pic", "worm.pic", "rak.pic",
                           "v1.pic", "v2.pic", "tel.pic", "korg.pic"}) {
    EXPECT_EQ(read_file_bytes(out1.file(name)),
              read_file_bytes((out2.path() / "new" / "data" / name).string()))
        << name;
  }
}

TEST_F(build_folder, StopsAtAMissingOrBadAssetNamingIt) {
  std::filesystem::remove(assets.path() / "v2.png");
  try {
    build_data(assets.path().string());
    FAIL() << "built without v2.png";
  } catch (const art_error& e) {
    EXPECT_NE(std::string(e.what()).find("v2.png\": cannot open"), std::string::npos) << e.what();
  }
  write_file_bytes((assets.path() / "v2.png").string(), testing::non_indexed_png(2, 20, 20));
  EXPECT_THROW(build_data(assets.path().string()), art_error);
}

TEST_F(build_folder, RepaletteMakesAStalePngBuildAgainKeepingItsIndices) {
  const std::string path = (assets.path() / "korg.png").string();
  const indexed_png before = decode_indexed_png(read_file_bytes(path), path);
  // Entry 200 was (8, 50, 55), so the PLTE in every PNG is now out of date.
  palette[200] = rgb{1, 2, 3};
  const std::string text = format_palette_text(palette);
  write_file_bytes((assets.path() / "palette.txt").string(),
                   std::vector<uint8_t>(text.begin(), text.end()));
  ASSERT_THROW(build_data(assets.path().string()), art_error);  // all PNGs now disagree
  for (const picture_kind& k : picture_kinds()) {
    const std::string png = (assets.path() / k.asset_name).string();
    // Only the colours are replaced; the indices of each picture stay, as the last check shows for
    // korg.png.
    write_file_bytes(png, repalette_png(read_file_bytes(png), palette, png));
  }
  EXPECT_NO_THROW(build_data(assets.path().string()));
  EXPECT_EQ(decode_indexed_png(read_file_bytes(path), path).picture, before.picture);
}

}  // namespace
}  // namespace art
