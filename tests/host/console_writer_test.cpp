#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "captured_output.h"
#include "game/console.h"
#include "host/output/console_writer.h"

namespace {

std::string shown(host::console_encoding encoding, const std::vector<std::string>& pieces,
                  bool clear_screen_before_last = false) {
  const test_support::captured_output sink;
  host::console_writer writer(sink.file(), encoding);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (clear_screen_before_last && i + 1 == pieces.size()) writer.screen_cleared();
    writer.write(pieces[i].data(), pieces[i].size());
  }
  writer.finish();
  return sink.text();
}

TEST(console_writer, ShowsCodePage866AsUtf8WithPlainLineEnds) {
  // "Все!" CR LF, split so that the CR ends one piece and the LF begins the next.
  EXPECT_EQ(shown(host::console_encoding::utf8, {"\x82\xE1\xA5!\r", "\n", "\xF0\xF1 \xFC\xB0"}),
            "Все!\nЁё №░\n");
  EXPECT_EQ(shown(host::console_encoding::utf8, {"a\rb", "c\r"}), "a\rbc\r\n");
}

// Every byte of the upper half as a Russian DOS PC shows it, spelled out:
// the terminal shows each so, and the game's texts written so become it.
constexpr char upper_half_shown[] =
    "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмноп"
    "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    "рстуфхцчшщъыьэюяЁёЄєЇїЎў°∙·√№¤■\u00A0";

TEST(console_writer, ShowsEachByteOfTheUpperHalfAsTheCodePageHasIt) {
  std::string upper_half;
  for (int byte = 0x80; byte <= 0xFF; ++byte) upper_half += static_cast<char>(byte);
  EXPECT_EQ(shown(host::console_encoding::utf8, {upper_half}),
            std::string(upper_half_shown) + "\n");

  constexpr auto game_text = game::cp866(upper_half_shown);
  EXPECT_EQ(std::string(game_text.bytes, game_text.length), upper_half);
}

TEST(console_writer, PassesCodePage866Unchanged) {
  const std::string bytes = "\x82\xE1\xA5!\r\n\x00\xFF";
  EXPECT_EQ(shown(host::console_encoding::cp866, {bytes}), bytes);
}

TEST(console_writer, TextAfterAClearedScreenStartsOnItsOwnLine) {
  EXPECT_EQ(shown(host::console_encoding::utf8, {"mode: .", "x"}, true), "mode: .\nx\n");
  EXPECT_EQ(shown(host::console_encoding::utf8, {"line\r\n", "x"}, true), "line\nx\n");
  EXPECT_EQ(shown(host::console_encoding::cp866, {"mode: .", "x"}, true), "mode: .x");
}

// A run stopped mid-line (--max-passes, a data file that cannot be read)
// leaves the terminal at the start of a line; exact bytes stay exact.
TEST(console_writer, TheLastLineIsEndedAsUtf8Only) {
  struct {
    host::console_encoding encoding;
    std::vector<std::string> pieces;
    std::string expected;
  } cases[] = {
      {host::console_encoding::utf8, {"Loading map units:.."}, "Loading map units:..\n"},
      {host::console_encoding::utf8, {"done.\r\n"}, "done.\n"},
      {host::console_encoding::utf8, {}, ""},
      {host::console_encoding::cp866, {"Loading map units:.."}, "Loading map units:.."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shown(c.encoding, c.pieces), c.expected) << c.expected;
  }
}

// A message of torma's own during the run starts on a new line, and the
// line it ended is not ended again when the run is over.
TEST(console_writer, AMessageEndsTheOpenLineOnce) {
  struct {
    host::console_encoding encoding;
    std::string before;
    std::string expected;
  } cases[] = {
      {host::console_encoding::utf8, "mode: .", "mode: .\n"},
      {host::console_encoding::utf8, "done.\r\n", "done.\n"},
      {host::console_encoding::utf8, "a\r", "a\r\n"},
      {host::console_encoding::cp866, "mode: .", "mode: .\n"},
      {host::console_encoding::cp866, "done.\r\n", "done.\r\n"},
  };
  for (const auto& c : cases) {
    std::FILE* sink = std::tmpfile();
    host::console_writer writer(sink, c.encoding);
    writer.write(c.before.data(), c.before.size());
    writer.end_line();
    EXPECT_TRUE(writer.at_line_start());
    writer.finish();
    std::rewind(sink);
    std::string text;
    for (int ch; (ch = std::fgetc(sink)) != EOF;) text += static_cast<char>(ch);
    std::fclose(sink);
    EXPECT_EQ(text, c.expected) << c.before;
  }
}

}  // namespace
