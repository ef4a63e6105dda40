/*
 * Checks the 256-colour palette in its three forms: text that people edit, the 768 bytes of the
 * data file, and 8-bit colours for PNGs. Levels run from 0 to 63 and must survive widening to 8
 * bits. Text and bytes are each taken there and back, then spoiled in one place at a time to see
 * that parsing refuses them and, for text, names the line or entry.
 */
#include "art/palette.h"

#include <gtest/gtest.h>

#include "art/error.h"
#include "art_fixtures.h"
#include "pc/model/vga.h"

namespace art {
namespace {

TEST(palette_levels, EveryLevelSurvivesTheTripThroughEightBits) {
  for (int level = 0; level <= max_level; ++level) {
    const uint8_t channel = level_to_channel(static_cast<uint8_t>(level));
    EXPECT_EQ(channel_to_level(channel), level) << "level " << level;
  }
  EXPECT_EQ(level_to_channel(0), 0);
  EXPECT_EQ(level_to_channel(63), 255);
}

// The PNGs the tool writes show each level as the modelled monitor shows it
// in torma's captures and GIFs: the colours of a palette loaded into the
// model's DAC.
TEST(palette_levels, EightBitColoursAreTheModelledMonitors) {
  game_palette palette{};
  // Each channel passes through all 64 levels, and red and green run in opposite directions so
  // that swapped channels show. Entry 75 is {11, 52, 18}: 75 % 64, 63 - 11 and 75 / 4.
  for (int i = 0; i < palette_entries; ++i) {
    const auto level = static_cast<uint8_t>(i % (max_level + 1));
    palette[static_cast<std::size_t>(i)] = {level, static_cast<uint8_t>(max_level - level),
                                            static_cast<uint8_t>(i / 4)};
  }
  pc::model::vga monitor;
  // Port 0x3C8 sets the first DAC entry to write. Port 0x3C9 then takes red, green and blue in
  // turn and moves on to the next entry after every third byte, so one index write is enough.
  monitor.out_byte(0x3C8, 0);
  for (const uint8_t byte : palette_to_bytes(palette)) monitor.out_byte(0x3C9, byte);
  const auto shown = monitor.palette();
  const auto written = palette_to_rgb8(palette);
  for (std::size_t i = 0; i < written.size(); ++i) {
    // The two colour types differ, so both become arrays; the extra parentheses keep their commas
    // from splitting the macro's arguments.
    EXPECT_EQ((std::array{written[i].r, written[i].g, written[i].b}),
              (std::array{shown[i].red, shown[i].green, shown[i].blue}))
        << "entry " << i;
  }
}

TEST(palette_text, FormattedTextParsesBackToTheSamePalette) {
  const game_palette palette = testing::distinct_palette();
  EXPECT_EQ(parse_palette_text(format_palette_text(palette), "p"), palette);
}

TEST(palette_text, IgnoresCommentsBlankLinesSpacingAndOrder) {
  std::string text = "# water\n\n";
  for (int i = palette_entries - 1; i >= 0; --i) {
    // Entry 0 has to be black, so it cannot follow the pattern. The others put the index modulo 64
    // in red: 75 gives 11 and 255 gives 63.
    const std::string rgb = i == 0 ? "0 0 0" : std::to_string(i % 64) + " 1   2";
    text += "  " + std::to_string(i) + "\t" + rgb + "  # entry\r\n";
  }
  const game_palette palette = parse_palette_text(text, "p");
  EXPECT_EQ(palette[0], (rgb{0, 0, 0}));
  EXPECT_EQ(palette[75], (rgb{11, 1, 2}));
  EXPECT_EQ(palette[255], (rgb{63, 1, 2}));
}

struct bad_text {
  const char* what;
  // May hold two lines, or just a newline, which takes the entry away but keeps the line count.
  std::string replace;  // the line that takes the place of entry 75's
  std::string message;  // a part of the error
  friend void PrintTo(const bad_text& bad, std::ostream* os) { *os << bad.what; }
};

class palette_text_errors : public ::testing::TestWithParam<bad_text> {};

TEST_P(palette_text_errors, NameTheLineAndTheFault) {
  const game_palette palette = testing::distinct_palette();
  std::string text = format_palette_text(palette);
  const std::string line75 = "75 " + std::to_string(palette[75].r) + " " +
                             std::to_string(palette[75].g) + " " + std::to_string(palette[75].b) +
                             "\n";
  const size_t at = text.find(line75);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, line75.size(), GetParam().replace);
  try {
    parse_palette_text(text, "pal.txt");
    // Reached only if the parser took the bad text; without it a missing exception would pass
    // unnoticed.
    FAIL() << "accepted " << GetParam().what;
  } catch (const art_error& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// Line 77 of the formatted text holds entry 75 (a header line comes first).
INSTANTIATE_TEST_SUITE_P(
    cases, palette_text_errors,
    ::testing::Values(bad_text{"three words", "75 1 2\n", "pal.txt:77: expected"},
                      bad_text{"a non-number", "75 1 x 2\n", "pal.txt:77: \"x\" is not"},
                      bad_text{"a fraction", "75 1 2.5 2\n", "\"2.5\" is not"},
                      bad_text{"a level of 64", "75 1 64 2\n", "pal.txt:77: level 64 is outside"},
                      bad_text{"a negative level", "75 -1 0 2\n", "level -1 is outside"},
                      bad_text{"index 256", "256 1 1 1\n", "index 256 is outside"},
                      bad_text{"a duplicate", "74 1 1 1\n", "index 74 already given on line 76"},
                      bad_text{"a missing entry", "\n", "entry 75 is missing"},
                      bad_text{"entry 0 not black", "75 1 1 1\n0 1 0 0\n", "entry 0 must be"}),
    [](const auto& test) {
      // Test names may hold only letters, digits and underscores, so "a non-number" becomes
      // "a_non_number".
      std::string name = test.param.what;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(palette_text, EntryZeroGivenTwiceIsADuplicate) {
  std::string text = format_palette_text(testing::distinct_palette());
  // This second entry 0 is black, so the rule about its colour cannot be what refuses it; the
  // repetition is.
  text += "0 0 0 0\n";
  EXPECT_THROW(parse_palette_text(text, "p"), art_error);
}

TEST(palette_bytes, AreEntryAfterEntryRedGreenBlue) {
  const game_palette palette = testing::distinct_palette();
  const std::vector<uint8_t> bytes = palette_to_bytes(palette);
  ASSERT_EQ(bytes.size(), 768u);
  for (int i = 0; i < palette_entries; ++i) {
    EXPECT_EQ(bytes[3 * i], palette[i].r);
    EXPECT_EQ(bytes[3 * i + 1], palette[i].g);
    EXPECT_EQ(bytes[3 * i + 2], palette[i].b);
  }
  EXPECT_EQ(palette_from_bytes(bytes, "p"), palette);
}

TEST(palette_bytes, RejectWrongLengthAndLevelsAbove63) {
  std::vector<uint8_t> bytes = palette_to_bytes(testing::distinct_palette());
  bytes.pop_back();
  EXPECT_THROW(palette_from_bytes(bytes, "p"), art_error);
  // Brings the length back to 768, so the level of 64, now the blue of entry 255, is the one thing
  // wrong.
  bytes.push_back(64);
  EXPECT_THROW(palette_from_bytes(bytes, "p"), art_error);
}

}  // namespace
}  // namespace art
