#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "captured_output.h"
#include "host/console_writer.h"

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

}  // namespace
