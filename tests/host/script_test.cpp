/*
 * Checks the path of a key script from text to events and settings, back to text, and on to the
 * binary key file of the DOS check program. Parsing is tested on strings first, including the
 * exact messages for bad lines, and then through real files, pipes and devices. The events it
 * yields are the same type that the formatter and the key file writer take, so the tests compare
 * whole lists of them. Title waits get their own table, since they are converted between
 * nanoseconds, seconds and whole milliseconds.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include "host/script/key_file_writer.h"
#include "host/script/quoted_text.h"
#include "host/script/script_reader.h"
#include "host/script/script_writer.h"
#include "host/script/title_wait.h"
#include "pc/dos/key_file.h"
#include "temp_directory.h"

namespace {

using host::script_event;
using kind = script_event::kind;

// The message of the script_error that parsing `text` throws ("" if none).
std::string parse_error(const std::string& text) {
  try {
    // Only a `script_error` becomes a message; another exception would pass through and fail the
    // calling test.
    host::parse_script(text, "keys.txt");
  } catch (const host::script_error& error) {
    return error.what();
  }
  return "";
}

TEST(script, ReadsEveryKindOfEvent) {
  const auto events = host::parse_script(
                          "# a comment line\n"
                          "\n"
                          "0 wait 2.5\n"
                          "0 space down   # trailing comment\r\n"
                          "1 left down\n"
                          "1 0x1e up\n"
                          "7 byte 0xE0\n"
                          "7 esc down\n",
                          "test")
                          .events;
  // An event holds its pass, kind, code and seconds. Named keys turn into make codes, as "left"
  // into 0x4B, and "0x1e" is taken as it stands. Only the wait uses the seconds, with its code
  // left at 0. The comment, the empty line and the carriage return before a line end leave no
  // event.
  const std::vector<script_event> expected = {
      {0, kind::title_wait, 0, 2.5}, {0, kind::key_down, 0x39, 0}, {1, kind::key_down, 0x4B, 0},
      {1, kind::key_up, 0x1E, 0},    {7, kind::raw_byte, 0xE0, 0}, {7, kind::key_down, 0x01, 0}};
  EXPECT_EQ(events, expected);
}

TEST(script, NamesTheLineOfAMalformedEvent) {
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
    const std::string error = parse_error(std::string("0 space down\n") + line + "\n");
    EXPECT_TRUE(error.starts_with("keys.txt:2: ")) << line << ": " << error;
  }
}

// Bytes that cannot be shown come out as \xNN, and long text is cut at `quoted_text_limit` bytes.
// The last check puts a two-byte character across that limit: after limit - 1 letters only its
// first byte would fit, so both bytes are left out.
TEST(script, QuotesABadLineVisiblyAndShortly) {
  // 10 << 20 is 10,485,760 bytes, far above the quoting limit, yet the message must stay short.
  const std::string huge_word(10 << 20, 'x');
  const struct {
    const char* what;
    // The text with a NUL is built with its length, 13 bytes including the NUL and the line end.
    // Without the length the string would stop after "1 le".
    std::string text;
    std::string error;
  } cases[] = {
      {"a NUL inside a word", std::string("1 le\0ft down\n", 13),
       "keys.txt:1: unknown key (esc, left, right, up, down, space, enter or 0xNN below 0x80): "
       "\"1 le\\x00ft down\""},
      {"a control byte", "1 left\x1b[2J down x\n",
       "keys.txt:1: expected PASS KEY ACTION: \"1 left\\x1B[2J down x\""},
      {"a word of 10 MB", "1 " + huge_word + " down\n",
       "keys.txt:1: unknown key (esc, left, right, up, down, space, enter or 0xNN below 0x80): "
       "\"1 " +
           std::string(host::quoted_text_limit - 2, 'x') + "\"..."},
  };
  // In the long case "1 " uses two bytes of the limit, which leaves limit - 2 for the x's. The
  // dots stand outside the closing quote, so they cannot be taken for part of the line.
  for (const auto& c : cases) {
    EXPECT_EQ(parse_error(c.text), c.error) << c.what;
  }
  // A cut never splits a UTF-8 sequence.
  EXPECT_EQ(host::quoted(std::string(host::quoted_text_limit - 1, 'a') + "\xD0\x96z"),
            "\"" + std::string(host::quoted_text_limit - 1, 'a') + "\"...");
}

TEST(script, PassesMayNotGoBack) {
  // Events are consumed in pass order, so 4 after 5 is refused, while several events in one pass
  // are fine.
  EXPECT_THROW(host::parse_script("5 left down\n4 left up\n", "s"), host::script_error);
  EXPECT_NO_THROW(host::parse_script("5 left down\n5 left up\n", "s"));
}

TEST(script, AByteOrderMarkAtTheStartIsSkipped) {
  const auto script = host::parse_script("\xEF\xBB\xBF# speed 2\n0 space down\n", "s");
  // The mark is followed directly by a setting line. Were it kept, that line would not begin with
  // "#", and the speed would not be read.
  EXPECT_EQ(script.settings.speed, 2.0);
  EXPECT_EQ(script.events, (std::vector<script_event>{{0, kind::key_down, 0x39, 0}}));
  // Anywhere else it is part of a word.
  EXPECT_NE(parse_error("0 space down\n\xEF\xBB\xBF"
                        "1 esc down\n"),
            "");
}

TEST(script, SettingLinesAreReadAndOtherCommentsIgnored) {
  const auto script = host::parse_script(
      "# start-time 12:34:56\n# speed 2.5\n0 space down\n# max-passes 40  \n"
      "#speed 9\n# speeds 3\n# speed\n",
      "s");
  // 12:34:56 is 43200 + 2040 + 56 = 45296 seconds. The pass limit counts although it follows an
  // event and ends in spaces. "#speed 9" lacks the space, "# speeds 3" is another word and "#
  // speed" has no value, so the speed stays 2.5.
  EXPECT_EQ(script.settings, (host::script_settings{12 * 3600 + 34 * 60 + 56, 2.5, 40}));
  EXPECT_EQ(script.events.size(), 1u);
}

TEST(script, FormattedEventsAndSettingsReadBackTheSame) {
  const std::vector<script_event> events = {{0, kind::title_wait, 0, 1.25},
                                            {0, kind::key_down, 0x1C, 0},
                                            {3, kind::key_up, 0x4D, 0},
                                            {4, kind::key_down, 0x2A, 0},
                                            {9, kind::raw_byte, 0xE0, 0}};
  // Values at the edges: the last second of a day, a fraction without an exact decimal form, and
  // the largest 32-bit number. The speed is compared exactly, so it must be written with enough
  // digits to give the same double again.
  const host::script_settings settings = {86399, 1.0 / 3, 4294967295u};
  std::string text = host::format_settings(settings);
  // `format_event` gives a line without its end, so the line break is added here; the settings
  // text already ends its own lines.
  for (const auto& event : events) text += host::format_event(event) + "\n";
  const auto script = host::parse_script(text, "round trip");
  EXPECT_EQ(script.events, events);
  EXPECT_EQ(script.settings, settings);
}

// Waits are rounded up, never down: 1 ns gives 0.001 s, and 1,000,001 ns, just over one
// millisecond, gives 0.002 s.
TEST(title_wait, TimeWaitedBecomesWholeMillisecondsThatPlayBackAtLeastAsLong) {
  // The DOS check program waits whole milliseconds.
  const struct {
    uint64_t waited;
    double seconds;
    uint32_t dos_milliseconds;
  } cases[] = {{0, 0.0, 0},
               {1, 0.001, 1},
               {1'000'000, 0.001, 1},
               {1'000'001, 0.002, 2},
               {1'000'500'000, 1.001, 1001},
               {2'500'000'000, 2.5, 2500}};
  for (const auto& c : cases) {
    const double seconds = host::title_wait_seconds(c.waited);
    EXPECT_EQ(seconds, c.seconds) << c.waited;
    // The one nanosecond added allows for what the way through a floating-point number of seconds
    // may lose.
    EXPECT_GE(host::title_wait_nanoseconds(seconds) + 1, c.waited) << c.waited;
    // The conversion has to hit the whole number: 1.001 s must give 1001, although 1.001 has no
    // exact binary form.
    EXPECT_EQ(host::title_wait_milliseconds(seconds), c.dos_milliseconds) << c.waited;
  }
}

// The DOS check program's key file: a header, then one fixed record an event.
TEST(key_file, HoldsEachEventAsARecordAfterItsHeader) {
  namespace key_file = pc::dos::key_file;
  const std::vector<script_event> events = {{0, kind::title_wait, 0, 1.5},
                                            {0, kind::key_down, 0x39, 0},
                                            {3, kind::raw_byte, 0xE0, 0},
                                            {4, kind::key_up, 0x4B, 0}};
  const struct {
    // A wait of 1.5 s is stored as 1500 ms. The character is filled in for the press of the space
    // key and is 0 in the other three records.
    uint32_t pass, milliseconds;
    uint8_t what, code, character;
  } expected[] = {{0, 1500, key_file::title_wait, 0, 0},
                  {0, 0, key_file::key_down, 0x39, ' '},
                  {3, 0, key_file::raw_byte, 0xE0, 0},
                  {4, 0, key_file::key_up, 0x4B, 0}};
  // Run once with a limit of 7 and once with none, which the header has to show as
  // `no_pass_limit`.
  for (const std::optional<uint32_t> limit :
       {std::optional<uint32_t>(7), std::optional<uint32_t>()}) {
    const std::vector<uint8_t> bytes = host::key_file_bytes(events, limit);
    ASSERT_EQ(bytes.size(), sizeof(key_file::header) + 4 * sizeof(key_file::record));
    key_file::header header;
    // Copied out rather than read through a cast pointer, as the bytes carry no promise of the
    // alignment a header or record needs.
    std::memcpy(&header, bytes.data(), sizeof header);
    // The length is given, so the four characters need no terminating NUL.
    EXPECT_EQ(std::string(header.magic, 4), "TKEY");
    EXPECT_EQ(header.max_passes, limit.value_or(key_file::no_pass_limit));
    for (std::size_t i = 0; i < events.size(); ++i) {
      key_file::record record;
      std::memcpy(&record, bytes.data() + sizeof header + i * sizeof record, sizeof record);
      EXPECT_EQ(record.pass, expected[i].pass) << i;
      EXPECT_EQ(record.milliseconds, expected[i].milliseconds) << i;
      EXPECT_EQ(record.what, expected[i].what) << i;
      EXPECT_EQ(record.code, expected[i].code) << i;
      EXPECT_EQ(record.character, expected[i].character) << i;
    }
  }
}

// Reading a script file: once, whatever kind of file it is, and bounded.
TEST(script_file, IsReadOnceSoThatPipesServe) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const std::string text = "# max-passes 3\n0 space down\n";
  // Nobody reads yet, so this works only because the short text fits into the pipe's buffer.
  ASSERT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  // The reader sees the end of the script only once the last writing end is closed; left open,
  // `read_script` would wait forever.
  close(ends[1]);
  // The bytes of a pipe can be taken once. A reader that opened the file a second time, say to
  // measure it first, would find nothing.
  const auto script = host::read_script("/dev/fd/" + std::to_string(ends[0]));
  close(ends[0]);
  EXPECT_EQ(script.settings.max_passes, 3u);
  EXPECT_EQ(script.events.size(), 1u);
}

TEST(script_file, RefusesWhatCannotBeAScript) {
  test_support::temp_directory work;
  const auto huge = work.write("huge.txt", {'\n'});
  // One byte above the limit is the smallest size to be refused. The file is extended without
  // writing 16 MiB of data.
  std::filesystem::resize_file(huge, host::largest_script_bytes + 1);
  const struct {
    std::filesystem::path file;
    std::string error;
  } cases[] = {
      {"/dev/zero",
       "script \"/dev/zero\" is larger than 16 MiB, far beyond any key script; not "
       "reading it"},
      {huge, "script \"" + huge.string() +
                 "\" is larger than 16 MiB, far beyond any key script; not reading it"},
      {work.path() / "missing.txt", "cannot read script \"" +
                                        (work.path() / "missing.txt").string() +
                                        "\": No such file or directory"},
      {work.path(), "cannot read script \"" + work.path().string() + "\": Is a directory"},
      {work.path() / "new\nline", "cannot read script \"" + work.path().string() +
                                      "/new\\x0Aline\": No such file or directory"},
  };
  // "/dev/zero" has no end and no useful size, so the limit must hold while reading; the oversized
  // regular file gets the same message.
  for (const auto& c : cases) {
    try {
      host::read_script(c.file);
      // Reached only when the read did not throw. The failure is recorded and the loop goes on to
      // the next case.
      ADD_FAILURE() << "read " << c.file;
    } catch (const host::script_error& error) {
      EXPECT_EQ(error.what(), c.error);
    }
  }
}

TEST(script_file, ALineItRefusesIsNamedWithTheFilesControlBytesEscaped) {
  test_support::temp_directory work;
  const std::string text = "1 nokey down\n";
  const auto file = work.write("bad\x1B[2J.txt", {text.begin(), text.end()});
  try {
    host::read_script(file);
    ADD_FAILURE() << "read " << file;
  } catch (const host::script_error& error) {
    // Only the start is compared, since the place is what matters here. The escape byte of the
    // name shows as \x1B, so printing the message cannot control the terminal.
    EXPECT_TRUE(
        std::string_view(error.what()).starts_with(work.path().string() + "/bad\\x1B[2J.txt:1: "))
        << error.what();
  }
}

}  // namespace
