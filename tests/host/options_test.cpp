#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cli/command_line.h"
#include "host/script/script_reader.h"
#include "host/settings/exit_status.h"
#include "temp_directory.h"

namespace {

host::parsed_command_line parse(std::vector<std::string> arguments) {
  // The pointers in argv lead into these strings, so both words go in before any pointer is taken:
  // a later insert could move the strings and leave argv dangling.
  arguments.insert(arguments.begin(), {"torma", "--headless"});
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return host::parse_command_line(static_cast<int>(argv.size()), argv.data());
}

// The first line of a message.
std::string first_line(const std::string& message) {
  // Without a newline, find returns npos and substr gives the whole message.
  return message.substr(0, message.find('\n'));
}

// Bad values of the settings that options and script lines share: the same
// check and the same message for both.
struct bad_setting {
  // The name has no dashes, as a script line writes it, and the error leaves out the prefix, which
  // differs between the two sources.
  const char* name;
  const char* value;
  const char* error;
};
// Several values sit at an edge: 0.0099 and 1000.5 are just outside the speed range, 1e400
// overflows a double while 1e308 is finite but too large, and " 1:+2: 3" has the length and colons
// of a time without being all digits.
const bad_setting bad_settings[] = {
    {"speed", "nan",
     R"(expected a speed from 0.01 to 1000 (1 is the standard machine), not "nan")"},
    {"speed", "-1", R"(expected a speed from 0.01 to 1000 (1 is the standard machine), not "-1")"},
    {"speed", "0", R"(expected a speed from 0.01 to 1000 (1 is the standard machine), not "0")"},
    {"speed", "1e400",
     R"(expected a speed from 0.01 to 1000 (1 is the standard machine), not "1e400")"},
    {"speed", "inf",
     R"(expected a speed from 0.01 to 1000 (1 is the standard machine), not "inf")"},
    {"speed", "2x", R"(expected a speed from 0.01 to 1000 (1 is the standard machine), not "2x")"},
    {"speed", "1e308",
     R"(expected a speed from 0.01 to 1000 (1 is the standard machine), not "1e308")"},
    {"speed", "1000.5",
     R"(expected a speed from 0.01 to 1000 (1 is the standard machine), not "1000.5")"},
    {"speed", "0.0099",
     R"(expected a speed from 0.01 to 1000 (1 is the standard machine), not "0.0099")"},
    {"max-passes", "99999999999999999999",
     R"(expected a whole number of passes from 0 to 4294967295, not "99999999999999999999")"},
    {"max-passes", "-1", R"(expected a whole number of passes from 0 to 4294967295, not "-1")"},
    {"start-time", "25:00:00",
     R"(expected a time of day HH:MM:SS from 00:00:00 to 23:59:59, not "25:00:00")"},
    {"start-time", " 1:+2: 3",
     R"(expected a time of day HH:MM:SS from 00:00:00 to 23:59:59, not " 1:+2: 3")"},
    {"start-time", "12:60:00",
     R"(expected a time of day HH:MM:SS from 00:00:00 to 23:59:59, not "12:60:00")"},
    {"start-time", "1:02:03",
     R"(expected a time of day HH:MM:SS from 00:00:00 to 23:59:59, not "1:02:03")"},
};

TEST(options, ABadSettingIsRefusedAlikeOnTheCommandLineAndInAScript) {
  for (const bad_setting& bad : bad_settings) {
    SCOPED_TRACE(std::string(bad.name) + " " + bad.value);
    // For speed and nan this runs "--speed nan" and expects "--speed: expected a speed ..."; the
    // script line "# speed nan" below must give "keys.txt:1: speed: expected a speed ...".
    const auto command = parse({std::string("--") + bad.name, bad.value});
    EXPECT_FALSE(command.run);
    EXPECT_EQ(command.exit_status, host::exit_status::error);
    EXPECT_EQ(first_line(command.message), std::string("--") + bad.name + ": " + bad.error);
    try {
      host::parse_script(std::string("# ") + bad.name + " " + bad.value + "\n0 space down\n",
                         "keys.txt");
      // Without this, a script that was accepted would throw nothing and the row would pass.
      ADD_FAILURE() << "the script line was taken";
    } catch (const host::script_error& error) {
      EXPECT_EQ(std::string(error.what()),
                std::string("keys.txt:1: ") + bad.name + ": " + bad.error);
    }
  }
}

TEST(options, RefusesBadCommandLinesWithOneShortMessage) {
  test_support::temp_directory work;
  const std::string script = work.write("keys.txt", {'\n'}).string();
  const std::string same_script = (work.path() / "." / "keys.txt").string();
  const std::string link = (work.path() / "link.txt").string();
  std::filesystem::create_symlink(script, link);
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"--capture", "1,,2", "--capture-dir", "."},
       R"(--capture: expected a list of passes such as 0,1,250, and start or end for the text screens, not "1,,2")"},
      {{"--capture", "1,2"}, "--capture needs --capture-dir"},
      {{"--script", script, "--trace", same_script},
       "--trace: \"" + same_script + "\" is the script; writing the trace would overwrite it"},
      {{"--script", link, "--trace", script},
       "--trace: \"" + script + "\" is the script; writing the trace would overwrite it"},
      {{"--script", script, "--gif", same_script},
       "--gif: \"" + same_script + "\" is the script; writing the replay would overwrite it"},
      {{"--record", "keys.txt"},
       "--record records the keys typed in the window; run without --headless"},
      {{"--key-up", "pad-y", "--key-down", "pad-y"},
       R"(--key-down: a key bound to --key-up already, not "pad-y")"},
      {{"--key-up", "stick-left", "--key-left", "stick-left"},
       R"(--key-left: a key bound to --key-up already, not "stick-left")"},
      {{"--key-up", "escape f9"},
       R"(--key-up: "f9" is the window's own key (F9 pauses, F12 saves the picture); it cannot be bound)"},
      {{"--key-left", "f12"},
       R"(--key-left: "f12" is the window's own key (F9 pauses, F12 saves the picture); it cannot be bound)"},
      {{"--key-up", "escape"},
       "--key-up: escape would leave no key for the PC's Esc, which ends the game; give it "
       "another with --key-escape"},
      {{"--key-up", ""},
       R"(--key-up: expected key names such as w, up, keypad-8, pad-a or stick-left, not "")"},
      {{"--speed", std::string(5000, '9')},
       R"(--speed: expected a speed from 0.01 to 1000 (1 is the standard machine), not ")" +
           std::string(60, '9') + "\"..."},
  };
  for (const auto& c : cases) {
    const auto command = parse(c.arguments);
    EXPECT_FALSE(command.run) << c.message;
    EXPECT_EQ(command.exit_status, host::exit_status::error) << c.message;
    EXPECT_EQ(first_line(command.message), c.message);
  }
}

// The rules of which options go together, as the window and the web page
// (which read no command line) meet them.
TEST(options, RefusesARecordingOfKeysNobodyTypes) {
  // With both headless and a script, the headless message is the one given.
  const struct {
    bool headless;
    bool script;
    std::optional<std::string> refused;
  } cases[] = {
      {false, false, std::nullopt},
      {false, true,
       "--record records the keys typed in the window; it cannot be used with --script"},
      {true, false, "--record records the keys typed in the window; run without --headless"},
      {true, true, "--record records the keys typed in the window; run without --headless"},
  };
  for (const auto& c : cases) {
    host::options o;
    o.headless = c.headless;
    if (c.script) o.script_file = "keys.txt";
    o.record_file = "recording.txt";
    EXPECT_EQ(host::refusal(o), c.refused) << c.headless << c.script;
    // The same options without the recording must pass, so the recording alone caused the refusal.
    o.record_file.reset();
    EXPECT_EQ(host::refusal(o), std::nullopt) << c.headless << c.script;
  }
}

TEST(options, TakesEachSettingsWholeRange) {
  const struct {
    std::vector<std::string> arguments;
    // Settings that were not given must stay empty, so 0 passes or midnight has to arrive as a set
    // value and not as nothing. 23:59:59 is 23 * 3600 + 59 * 60 + 59 = 86399 seconds.
    host::script_settings expected;
  } cases[] = {
      // {start_seconds, speed, max_passes}
      {{"--speed", "1000"}, {std::nullopt, 1000, std::nullopt}},
      {{"--speed", "0.01"}, {std::nullopt, 0.01, std::nullopt}},
      {{"--start-time", "23:59:59"}, {86399, std::nullopt, std::nullopt}},
      {{"--start-time", "00:00:00"}, {0, std::nullopt, std::nullopt}},
      {{"--max-passes", "4294967295"}, {std::nullopt, std::nullopt, 4294967295u}},
      {{"--max-passes", "0"}, {std::nullopt, std::nullopt, 0}},
  };
  for (const auto& c : cases) {
    const auto command = parse(c.arguments);
    // A refused command line has no run, so the test must stop here before the lines below look
    // into it.
    ASSERT_TRUE(command.run) << command.message;
    EXPECT_EQ(command.run->speed, c.expected.speed) << c.arguments[1];
    EXPECT_EQ(command.run->start_seconds, c.expected.start_seconds) << c.arguments[1];
    EXPECT_EQ(command.run->max_passes, c.expected.max_passes) << c.arguments[1];
  }
  EXPECT_FALSE(parse({}).run->speed);  // the script's, else the standard machine
}

TEST(options, SettingsInAScriptStandUnlessTheCommandLineSaysOtherwise) {
  // The max-passes line comes after a key line and must still count.
  const host::script_settings carried =
      host::parse_script("# start-time 12:34:56\n# speed 2.5\n0 space down\n# max-passes 40\n",
                         "keys.txt")
          .settings;
  EXPECT_EQ(carried, (host::script_settings{12 * 3600 + 34 * 60 + 56, 2.5, 40}));

  const auto taken = host::with_script_settings(*parse({}).run, carried);
  EXPECT_EQ(taken.start_seconds, carried.start_seconds);
  EXPECT_EQ(taken.speed, 2.5);
  EXPECT_EQ(taken.max_passes, 40u);
  // Speed 1 is also the standard machine's, yet given explicitly it must win over the script's
  // 2.5. 01:02:03 is 3600 + 120 + 3 = 3723 seconds.
  const auto told = host::with_script_settings(
      *parse({"--speed", "1", "--start-time", "01:02:03", "--max-passes", "7"}).run, carried);
  EXPECT_EQ(told.start_seconds, 3723u);
  EXPECT_EQ(told.speed, 1.0);
  EXPECT_EQ(told.max_passes, 7u);
}

}  // namespace
