// The one rule for outside text in messages: quoted, control bytes as
// \xNN, cut after 60 shown characters with a mark, never inside a UTF-8
// sequence.
#include "host/words/quoted_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(quoted_name, LongTextIsCutWithAMarkAfterSixtyCharacters) {
  const std::string a59(59, 'a'), a60(60, 'a');
  struct quote_case {
    const char* what;
    std::string text;
    std::string shown;
  };
  const quote_case cases[] = {
      {"a short name", "keys.txt", "\"keys.txt\""},
      {"nothing", "", "\"\""},
      {"60 characters, whole", a60, "\"" + a60 + "\""},
      {"61 characters, cut", a60 + "b", "\"" + a60 + "\"..."},
      {"100 KB, cut", std::string(100000, 'n'), "\"" + std::string(60, 'n') + "\"..."},
      {"a newline and an escape", "a\nb\x1b[2J", "\"a\\x0Ab\\x1B[2J\""},
      {"15 control bytes, whole", std::string(15, '\x01'), "\"" + std::string(15 * 4, 'x') + "\""},
      {"16 control bytes, cut after 15", std::string(16, '\x01'),
       "\"" + std::string(15 * 4, 'x') + "\"..."},
      {"a NUL", std::string("a\0b", 3), "\"a\\x00b\""},
      {"a cut before a two-byte letter", a59 + "\xD0\x96z", "\"" + a59 + "\"..."},
      {"a two-byte letter that fits", a59.substr(1) + "\xD0\x96",
       "\"" + a59.substr(1) + "\xD0\x96\""},
  };
  for (const auto& c : cases) {
    std::string expected = c.shown;
    // The control bytes' tables above stand for \x01 each.
    for (std::size_t at = 0; (at = expected.find("xxxx", at)) != std::string::npos;) {
      expected.replace(at, 4, "\\x01");
      at += 4;
    }
    EXPECT_EQ(host::quoted(c.text), expected) << c.what;
    EXPECT_EQ(host::quoted_name(std::filesystem::path(c.text)), expected) << c.what;
  }
  // Where a message's form has no quotes (FILE:LINE:), the same cut.
  EXPECT_EQ(host::cut_text(a60 + "b"), a60 + "...");
  EXPECT_EQ(host::cut_text("a\nb"), "a\\x0Ab");
}

}  // namespace
