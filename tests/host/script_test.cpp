#include <gtest/gtest.h>

#include "host/script.h"

namespace {

using host::script_event;
using kind = script_event::kind;

TEST(Script, ReadsEveryKindOfEvent) {
  const auto events = host::parse_script(
      "# a comment line\n"
      "\n"
      "0 wait 2.5\n"
      "0 space down   # trailing comment\r\n"
      "1 left down\n"
      "1 0x1e up\n"
      "7 byte 0xE0\n"
      "7 esc down\n",
      "test");
  const std::vector<script_event> expected = {
      {0, kind::title_wait, 0, 2.5}, {0, kind::key_down, 0x39, 0}, {1, kind::key_down, 0x4B, 0},
      {1, kind::key_up, 0x1E, 0},    {7, kind::raw_byte, 0xE0, 0}, {7, kind::key_down, 0x01, 0}};
  EXPECT_EQ(events, expected);
}

TEST(Script, NamesTheLineOfAMalformedEvent) {
  const char* bad_lines[] = {
      "1 left",           // too few words
      "x left down",      // pass not a number
      "-1 left down",     // negative pass
      "1 jump down",      // unknown key
      "1 0x80 down",      // not a make code
      "1 left sideways",  // unknown action
      "1 byte 12",        // byte not written 0xNN
      "3 wait 1",         // wait outside the title
      "0 wait soon",      // wait without seconds
  };
  for (const char* line : bad_lines) {
    const std::string text = std::string("0 space down\n") + line + "\n";
    try {
      host::parse_script(text, "keys.txt");
      ADD_FAILURE() << "accepted: " << line;
    } catch (const host::script_error& error) {
      EXPECT_NE(std::string(error.what()).find("keys.txt:2:"), std::string::npos) << error.what();
    }
  }
}

TEST(Script, PassesMayNotGoBack) {
  EXPECT_THROW(host::parse_script("5 left down\n4 left up\n", "s"), host::script_error);
  EXPECT_NO_THROW(host::parse_script("5 left down\n5 left up\n", "s"));
}

TEST(Script, FormattedEventsReadBackTheSame) {
  const std::vector<script_event> events = {{0, kind::title_wait, 0, 1.25},
                                            {0, kind::key_down, 0x1C, 0},
                                            {3, kind::key_up, 0x4D, 0},
                                            {4, kind::key_down, 0x2A, 0},
                                            {9, kind::raw_byte, 0xE0, 0}};
  std::string text;
  for (const auto& event : events) text += host::format_event(event) + "\n";
  EXPECT_EQ(host::parse_script(text, "round trip"), events);
}

}  // namespace
