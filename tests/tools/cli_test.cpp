#include "art/cli.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "art/build.h"
#include "art/files.h"
#include "art_fixtures.h"
#include "read_file.h"
#include "small_disk.h"
#include "temp_directory.h"

namespace art {
namespace {

class cli : public ::testing::Test {
 protected:
  void SetUp() override { testing::write_assets(assets.path(), palette); }

  // Takes the arguments without the program name, which it puts in front itself. Both streams are
  // emptied first, so out and err hold the text of the latest run alone.
  int run(std::vector<std::string> args) {
    args.insert(args.begin(), "torma-art");
    // These pointers go into the strings of args. They are taken after the insert, which may move
    // those strings, and args must stay unchanged until run_cli returns.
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
  // 256 entries of 3 bytes make 768, 320x200 pixels make 64000 and 20x20 make 400, so there is no
  // room for a header.
  EXPECT_EQ(read_file_bytes(data.file("palette")).size(), 768u);
  EXPECT_EQ(read_file_bytes(data.file("title.pic")).size(), 64000u);
  EXPECT_EQ(read_file_bytes(data.file("korg.pic")).size(), 400u);
}

TEST_F(cli, ToPngAndFromPngRoundTripEveryPicture) {
  ASSERT_EQ(build(), 0) << err.str();
  for (const picture_kind& k : picture_kinds()) {
    const std::string png = work.file(std::string(k.asset_name));
    // The output carries the data file's own name because from-png, given no --kind, goes by that
    // name.
    const std::string back = work.file(std::string(k.data_name));
    ASSERT_EQ(run({"to-png", data.file(std::string(k.data_name)), "--palette", data.file("palette"),
                   "-o", png}),
              0)
        << err.str();
    // to-png took the binary palette and from-png takes the text one. Both hold the same colours,
    // so the picture must come back byte for byte.
    ASSERT_EQ(run({"from-png", png, "--palette", assets.file("palette.txt"), "-o", back}), 0)
        << err.str();
    EXPECT_EQ(read_file_bytes(back), read_file_bytes(data.file(std::string(k.data_name))))
        << k.data_name;
  }
}

TEST_F(cli, ToPngTellsAnUnnamedFileByItsLength) {
  ASSERT_EQ(build(), 0) << err.str();
  // The new name fits no kind, which leaves the 1600 bytes of a 40x40 picture as the only clue.
  // The width of 40 below shows that the length was used.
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
  // After the 8-byte signature come 4 bytes of chunk length and 4 of chunk type, so the big-endian
  // width fills bytes 16 to 19 and a width of 32 shows in the last. Height and bit depth take
  // bytes 20 to 24.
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
       "lif.png\": is 21x20, but lif.pic must be 20x20"},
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
      {{"paint"},
       2,
       "\"paint\" is not a command; one of: build, to-png, from-png, repalette, icon"},
      {{}, 2, "a command is required, one of: build, to-png, from-png, repalette, icon"},
      {{"--paint"}, 2, "--paint: no such option"},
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

// Inputs that are not what they claim: each refused before it is read in
// full, with a message that stays on one line.
TEST_F(cli, HostileInputsAreRefusedBeforeTheyAreRead) {
  // A PNG whose second chunk claims nearly 2 GB.
  std::vector<uint8_t> greedy =
      encode_indexed_png(testing::patterned(20, 20, 0), palette_to_rgb8(palette), true);
  greedy.resize(33);
  const std::string claim("\x7F\xFF\xFF\xF0tEXt\0\0\0", 11);
  greedy.insert(greedy.end(), claim.begin(), claim.end());
  write_file_bytes(work.file("greedy.png"), greedy);
  ASSERT_EQ(::mkfifo(work.file("pipe.png").c_str(), 0600), 0);
  std::filesystem::create_directory(work.file("folder.png"));
  // A palette line with a NUL and an escape in it.
  std::string text = format_palette_text(palette);
  text.replace(text.find("\n75 ") + 1, 2, std::string("7\0\x1b[2J", 6));
  write_file_bytes(work.file("odd.txt"), std::vector<uint8_t>(text.begin(), text.end()));
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {"a chunk longer than the file",
       {"from-png", work.file("greedy.png"), "--palette", assets.file("palette.txt"), "-o",
        work.file("worm.pic")},
       "greedy.png\": bad PNG: file ends too soon"},
      {"a FIFO",
       {"from-png", work.file("pipe.png"), "--palette", assets.file("palette.txt"), "-o",
        work.file("worm.pic")},
       "pipe.png\": is not a regular file"},
      {"a folder",
       {"from-png", work.file("folder.png"), "--palette", assets.file("palette.txt"), "-o",
        work.file("worm.pic")},
       "folder.png\": is not a regular file"},
      {"a device as the palette",
       {"from-png", assets.file("worm.png"), "--palette", "/dev/zero", "-o", work.file("worm.pic")},
       "\"/dev/zero\": is not a regular file"},
      {"control bytes in a palette",
       {"from-png", assets.file("worm.png"), "--palette", work.file("odd.txt"), "-o",
        work.file("worm.pic")},
       "\"7\\x00\\x1B[2J\" is not a whole number"},
  };
  ASSERT_EQ(build(), 0) << err.str();
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.args), 1) << c.what;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << c.what << ": " << err.str();
    EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << c.what << ": one line";
    EXPECT_FALSE(std::filesystem::exists(work.file("worm.pic"))) << c.what;
  }
}

// Status 2 also stands for a missing kind, so the from-png cases give --kind and the message is
// checked as well.
TEST_F(cli, AnOutputOnItsOwnInputIsRefused) {
  const auto before = read_file_bytes(assets.file("rak.png"));
  // Through the link the output path differs from the palette's while the file is the same, so
  // comparing paths as text would miss it.
  std::filesystem::create_symlink(assets.file("palette.txt"), work.file("alias.txt"));
  const std::vector<std::string> cases[] = {
      {"from-png", assets.file("rak.png"), "--palette", assets.file("palette.txt"), "-o",
       assets.file("rak.png"), "--kind", "rak.pic"},
      {"from-png", assets.file("rak.png"), "--palette", assets.file("palette.txt"), "-o",
       work.file("alias.txt"), "--kind", "rak.pic"},
      {"icon", "--assets", assets.path().string(), "--size", "32", "-o", assets.file("torm.png")},
  };
  for (const auto& args : cases) {
    EXPECT_EQ(run(args), 2) << args[0];
    EXPECT_NE(err.str().find("are the same file"), std::string::npos) << err.str();
  }
  EXPECT_EQ(read_file_bytes(assets.file("rak.png")), before);
  EXPECT_EQ(build(), 0) << "the assets are as they were: " << err.str();
}

// build's outputs through a symbolic or a hard link to one of its assets:
// refused before anything is written, the asset and the other data files
// as they were.
TEST_F(cli, BuildRefusesADataFileThatIsOneOfItsAssets) {
  namespace fs = std::filesystem;
  struct link_case {
    const char* data_name;
    const char* asset_name;
    bool hard;
  };
  const link_case cases[] = {{"palette", "palette.txt", false},
                             {"palette", "palette.txt", true},
                             {"rak.pic", "rak.png", false},
                             {"title.pic", "title.png", true},
                             {"korg.pic", "torm.png", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.data_name) + (c.hard ? " hard" : " symbolic"));
    test_support::temp_directory folder;
    const std::string asset = assets.file(c.asset_name);
    const auto before = read_file_bytes(asset);
    if (c.hard) {
      fs::create_hard_link(asset, folder.file(c.data_name));
    } else {
      fs::create_symlink(fs::relative(asset, folder.path()), folder.file(c.data_name));
    }
    EXPECT_EQ(run({"build", "--assets", assets.path().string(), "--out", folder.path().string()}),
              2);
    EXPECT_EQ(err.str(), "torma-art: --out \"" + folder.file(c.data_name).string() +
                             "\" and the input \"" + asset +
                             "\" are the same file; writing it would overwrite the input\n");
    EXPECT_EQ(read_file_bytes(asset), before);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{c.data_name}) << "nothing written";
  }
  EXPECT_EQ(build(), 0) << "the assets are as they were: " << err.str();
}

TEST_F(cli, APaletteMayBeginWithAByteOrderMark) {
  const std::string text = "\xEF\xBB\xBF" + format_palette_text(palette);
  write_file_bytes(assets.file("palette.txt"), std::vector<uint8_t>(text.begin(), text.end()));
  ASSERT_EQ(build(), 0) << err.str();
  EXPECT_EQ(read_file_bytes(data.file("palette")), palette_to_bytes(palette));
}

// What torma-art writes goes out as torma's files do: a link is followed, a
// replaced file keeps its mode, and a failure leaves every file as it was.
TEST_F(cli, ItsOutputsReplaceNothingThatWasGoodOnFailure) {
  ASSERT_EQ(build(), 0) << err.str();
  const std::vector<uint8_t> pal = read_file_bytes(data.file("palette"));
  // A rebuild with one asset broken leaves all ten data files as they were.
  write_file_bytes(assets.file("korg.png"), {'x'});
  const auto before = test_support::read_file(data.file("torm.pic"));
  EXPECT_EQ(build(), 1);
  EXPECT_EQ(test_support::read_file(data.file("torm.pic")), before);
  // A link to the output: what it names is written, the link kept, the mode
  // of the replaced file too.
  const std::string swatches = work.file("swatches.png");
  write_file_bytes(swatches, {'o', 'l', 'd'});
  // chmod ignores the umask, so the mode is exactly 0640, which a new file made with the common
  // 0644 or 0600 would not have.
  ASSERT_EQ(::chmod(swatches.c_str(), 0640), 0);
  std::filesystem::create_symlink(swatches, work.file("link.png"));
  ASSERT_EQ(run({"to-png", data.file("palette"), "-o", work.file("link.png")}), 0) << err.str();
  EXPECT_TRUE(std::filesystem::is_symlink(work.file("link.png")));
  EXPECT_EQ(read_file_bytes(swatches), palette_swatch_png(palette_from_bytes(pal, "p")));
  struct ::stat status {};
  ASSERT_EQ(::stat(swatches.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);

  // This part comes last because the skip below ends the test where the disk cannot be mounted;
  // the checks above have run by then.
  test_support::small_disk disk(64 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  // repalette on a full disk: the source PNGs, rewritten in place, stay.
  const auto big = disk.path() / "title.png";
  std::filesystem::copy_file(assets.file("title.png"), big);
  const auto original = test_support::read_file(big);
  {
    // The picture was copied while there was room. Now 4096-byte blocks go in until one fails, and
    // the flush after each makes a full disk show at once instead of hiding in the buffer.
    std::FILE* filler = std::fopen((disk.path() / "filler").c_str(), "wb");
    ASSERT_NE(filler, nullptr);
    const std::vector<char> block(4096, 0);
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
           std::fflush(filler) == 0) {
    }
    std::fclose(filler);
  }
  EXPECT_EQ(run({"repalette", "--palette", assets.file("palette.txt"), big.string()}), 1);
  EXPECT_NE(err.str().find("No space left on device"), std::string::npos) << err.str();
  EXPECT_EQ(test_support::read_file(big), original);
  // Just title.png and filler may remain, so a temporary file left over from the failed rewrite
  // would be counted.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk.path()),
                          std::filesystem::directory_iterator()),
            2);
}

}  // namespace
}  // namespace art
