#include "art/cli.h"

#include <gtest/gtest.h>

#include <sstream>

#include "art/build.h"
#include "art/files.h"
#include "art_fixtures.h"
#include "temp_directory.h"

namespace art {
namespace {

class cli : public ::testing::Test {
 protected:
  void SetUp() override { testing::write_assets(assets.path(), palette); }

  int run(std::vector<std::string> args) {
    args.insert(args.begin(), "torma-art");
    std::vector<const char*> argv;
    for (const std::string& a : args) {
      argv.push_back(a.c_str());
    }
    out.str("");
    err.str("");
    return run_cli(static_cast<int>(argv.size()), argv.data(), out, err);
  }

  int build() {
    return run({"build", "--assets", assets.path().string(), "--out", data.path().string()});
  }

  test_support::temp_directory assets;
  test_support::temp_directory data;
  test_support::temp_directory work;
  game_palette palette = testing::distinct_palette();
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(cli, BuildWritesTheTenFiles) {
  ASSERT_EQ(build(), 0) << err.str();
  EXPECT_EQ(read_file_bytes(data.file("palette")).size(), 768u);
  EXPECT_EQ(read_file_bytes(data.file("title.pic")).size(), 64000u);
  EXPECT_EQ(read_file_bytes(data.file("korg.pic")).size(), 400u);
}

TEST_F(cli, ToPngAndFromPngRoundTripEveryPicture) {
  ASSERT_EQ(build(), 0) << err.str();
  for (const picture_kind& k : picture_kinds()) {
    const std::string png = work.file(std::string(k.asset_name));
    const std::string back = work.file(std::string(k.data_name));
    ASSERT_EQ(run({"to-png", data.file(std::string(k.data_name)), "--palette", data.file("palette"),
                   "-o", png}),
              0)
        << err.str();
    ASSERT_EQ(run({"from-png", png, "--palette", assets.file("palette.txt"), "-o", back}), 0)
        << err.str();
    EXPECT_EQ(read_file_bytes(back), read_file_bytes(data.file(std::string(k.data_name))))
        << k.data_name;
  }
}

TEST_F(cli, ToPngTellsAnUnnamedFileByItsLength) {
  ASSERT_EQ(build(), 0) << err.str();
  write_file_bytes(work.file("mystery"), read_file_bytes(data.file("torm.pic")));
  ASSERT_EQ(run({"to-png", work.file("mystery"), "--palette", data.file("palette"), "-o",
                 work.file("m.png")}),
            0)
      << err.str();
  const auto png = decode_indexed_png(read_file_bytes(work.file("m.png")), "m.png");
  EXPECT_EQ(png.picture.width, 40);
}

TEST_F(cli, ToPngDrawsThePaletteAsSwatches) {
  ASSERT_EQ(build(), 0) << err.str();
  for (const std::string palette_file : {data.file("palette"), assets.file("palette.txt")}) {
    ASSERT_EQ(run({"to-png", palette_file, "-o", work.file("s.png")}), 0) << err.str();
    const auto png = decode_indexed_png(read_file_bytes(work.file("s.png")), "s.png");
    EXPECT_EQ(png.picture.width, 256);
    EXPECT_EQ(png.plte[75], palette_to_rgb8(palette)[75]);
  }
}

TEST_F(cli, IconIsWrittenAsPngOrAsAHeader) {
  ASSERT_EQ(run({"icon", "--assets", assets.path().string(), "--size", "32", "-o",
                 work.file("torma.png")}),
            0)
      << err.str();
  const std::vector<uint8_t> png = read_file_bytes(work.file("torma.png"));
  ASSERT_GT(png.size(), 26u);
  EXPECT_EQ(png[19], 32);  // the width, in the header chunk
  EXPECT_EQ(png[25], 6);   // colour type: RGBA
  ASSERT_EQ(run({"icon", "--assets", assets.path().string(), "--size", "16", "--format", "header",
                 "-o", work.file("icon.h")}),
            0)
      << err.str();
  EXPECT_NE(read_file_text(work.file("icon.h")).find("window_icon_size = 16;"), std::string::npos);
}

TEST_F(cli, FailuresExitNonZeroWithAMessage) {
  write_file_bytes(work.file("odd"), std::vector<uint8_t>(123, 1));
  write_file_bytes(work.file("worm.pic"), std::vector<uint8_t>(400, 1));
  write_file_bytes(work.file("rgb.png"), testing::non_indexed_png(2, 20, 20));
  write_file_bytes(assets.file("lif.png"),
                   picture_to_png(picture(21, 20, 1), *kind_for_file_name("lif.pic"), palette));
  // 1: the files are at fault; 2: the command line is.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{"build", "--assets", assets.path().string(), "--out", data.path().string()},
       1,
       "lif.png: is 21x20, but lif.pic must be 20x20"},
      {{"build", "--assets", work.file("none"), "--out", data.path().string()}, 1, "cannot open"},
      {{"to-png", work.file("odd"), "--palette", assets.file("palette.txt"), "-o",
        work.file("o.png")},
       1,
       "neither the name nor the length (123 bytes)"},
      {{"from-png", work.file("rgb.png"), "--palette", assets.file("palette.txt"), "-o",
        work.file("worm.pic")},
       1,
       "not 3 (indexed)"},
      {{"from-png", work.file("rgb.png"), "--palette", assets.file("palette.txt"), "-o",
        work.file("x.bin")},
       2,
       "give --kind"},
      {{"to-png", work.file("worm.pic"), "-o", work.file("w.png")}, 2, "needs --palette"},
      {{"build", "--assets", assets.path().string()}, 2, "--out is required"},
      {{"paint"}, 2, "a command is required, one of: build, to-png, from-png, repalette, icon"},
      {{"icon", "--assets", assets.path().string(), "--size", "8", "-o", work.file("i.png")},
       2,
       "--size: expected a whole number from 16 to 512, not \"8\""},
      {{"icon", "--assets", assets.path().string(), "--size", "16", "--format", "gif", "-o",
        work.file("i.png")},
       2,
       "--format: expected png or header, not \"gif\""},
      {{"icon", "--assets", assets.path().string(), "-o", work.file("i.png"), "--size"},
       2,
       "--size needs a value"},
      {{"build", "--assets", assets.path().string(), "--out", data.path().string(), "extra"},
       2,
       "this argument was not expected: extra"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.args), c.status) << c.message;
    EXPECT_EQ(err.str().rfind("torma-art: ", 0), 0u) << err.str();
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
  }
}

}  // namespace
}  // namespace art
