// Every refusal of the command line in torma's own words, never the option
// library's: one line naming the option and what was expected, then the
// pointer to --help.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/cli/command_line.h"
#include "host/settings/exit_status.h"
#include "temp_directory.h"

namespace {

// Takes the arguments by value so that the program name can go in front, where a command line has
// it. The pointers are collected only after that insert, which may move the strings, and the
// strings live until the call returns.
host::parsed_command_line parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "torma");
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return host::parse_command_line(static_cast<int>(argv.size()), argv.data());
}

TEST(command_line_words, EveryRefusalIsInTormasOwnWords) {
  test_support::temp_directory work;
  const std::string file = work.write("a-file", {'x'}).string();
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"--volume", "101"}, R"(--volume: expected a whole number from 0 to 100, not "101")"},
      {{"--volume=-1"}, R"(--volume: expected a whole number from 0 to 100, not "-1")"},
      {{"--scale", "17"}, R"(--scale: expected a whole number from 1 to 16, not "17")"},
      {{"--scale", "2.5"}, R"(--scale: expected a whole number from 1 to 16, not "2.5")"},
      {{"--console", "latin1"}, R"(--console: expected utf8 or cp866, not "latin1")"},
      {{"--filter", "bicubic"}, R"(--filter: expected sharp, nearest or linear, not "bicubic")"},
      {{"--key-up", "w", "bogus"},
       R"(--key-up: expected key names such as w, up, keypad-8, pad-a or stick-left, not "bogus")"},
      {{"--data", (work.path() / "none").string()},
       "--data: cannot use \"" + (work.path() / "none").string() + "\": no such folder"},
      {{"--data", file}, "--data: cannot use \"" + file + "\": not a folder"},
      {{"--bogus"}, "--bogus: no such option"},
      {{"--bogus=3"}, "--bogus: no such option"},
      {{"extra"}, R"(expected options only, not "extra")"},
      {{"--scale"}, "--scale: expected a value"},
      {{"--fullscreen=maybe"}, R"(--fullscreen: expected true or false, not "maybe")"},
      {{"--config", (work.path() / "none.conf").string()},
       "--config: cannot read \"" + (work.path() / "none.conf").string() +
           "\": No such file or directory"},
      {{"--no-config", "--config", file}, "--no-config: cannot go with --config"},
      {{"--config", work.path().string()},
       "--config: cannot read \"" + work.path().string() + "\": Is a directory"},
      {{"--no-volume"}, "--no-volume: no such option"},
      // After "--" a word is an operand, never an option.
      {{"--", "extra"}, R"(expected options only, not "extra")"},
      {{"--", "--scale", "3"}, R"(expected options only, not "--scale")"},
      {{"--headless", "--", "-x"}, R"(expected options only, not "-x")"},
      {{"extra", "--bogus"}, R"(expected options only, not "extra")"},
      // A value missing at the end, whatever the option.
      {{"--scale="}, "--scale: expected a value"},
      {{"--key-up"}, "--key-up: expected a value"},
      {{"--headless", "--script"}, "--script: expected a value"},
      // An option that takes one value, given twice.
      {{"--scale", "3", "--scale", "4"}, "--scale: expected one value"},
      {{"--config", file, "--config", file}, "--config: expected one value"},
      // A switch's value neither true nor false, under either of its names;
      // of a switch given twice the last counts.
      {{"--no-fullscreen=maybe"}, R"(--fullscreen: expected true or false, not "maybe")"},
      {{"--mute=true", "--mute=perhaps"}, R"(--mute: expected true or false, not "perhaps")"},
      {{"--version=x"}, R"(--version: expected true or false, not "x")"},
      {{"--scale", "2", "--turbo=often", "--bogus"},
       R"(--turbo: expected true or false, not "often")"},
      // The configuration file's options.
      {{"--no-config", "--config", file}, "--no-config: cannot go with --config"},
      {{"--config", file, "--no-config=yes"}, "--no-config: cannot go with --config"},
      {{"--config="}, "--config: expected a value"},
  };
  for (const auto& c : cases) {
    const auto command = parse(c.arguments);
    EXPECT_FALSE(command.run) << c.message;
    EXPECT_EQ(command.exit_status, host::exit_status::error) << c.message;
    EXPECT_EQ(command.message, c.message + "\nRun with --help for more information.\n");
  }
}

// A switch given a value that is no word for true or false is refused,
// every switch alike: CLI11 alone would take a number, or text that starts
// with one, as true or false.
TEST(command_line_words, ASwitchGivenNoWordForTrueOrFalseIsRefused) {
  const char* const switches[] = {"--headless",  "--timedemo",      "--fullscreen",
                                  "--turbo",     "--integer-scale", "--no-auto-pause",
                                  "--mute",      "--no-keep-runs",  "--runs",
                                  "--no-config", "--version",       "--help"};
  for (const char* value :
       {"2x", "2", "10", "-1", "0x10", "00", "1.0", "maybe", "99999999999999999999"}) {
    for (const char* name : switches) {
      const std::string given = std::string(name) + "=" + value;
      SCOPED_TRACE(given);
      const auto command = parse({given});
      EXPECT_FALSE(command.run);
      EXPECT_EQ(command.exit_status, host::exit_status::error);
      EXPECT_EQ(command.message, std::string(name) + ": expected true or false, not \"" + value +
                                     "\"\nRun with --help for more information.\n");
    }
  }
  // Under a --no- name CLI11 turns the value over before torma sees it; a
  // number too long for it is named as given, where CLI11 alone threw past
  // its errors and the program aborted.
  for (const char* given :
       {"--no-turbo=2x", "--no-mute=5", "--auto-pause=maybe", "--no-turbo=99999999999999999999"}) {
    const auto command = parse({"--scale", "2", given, "--mute"});
    EXPECT_FALSE(command.run) << given;
    EXPECT_EQ(command.exit_status, host::exit_status::error) << given;
  }
  EXPECT_EQ(parse({"--scale", "2", "--no-mute=99999999999999999999", "--turbo"}).message,
            "--no-mute: expected true or false, not \"99999999999999999999\"\n"
            "Run with --help for more information.\n");
}

// "--" ends the options; with no word after it the command line is sound.
TEST(command_line_words, TheEndOfTheOptionsAloneIsNoFault) {
  const auto command = parse({"--scale", "3", "--"});
  ASSERT_TRUE(command.run) << command.message;
  EXPECT_EQ(command.run->scale, 3);
}

// The help says what each option does with an example of its own, and a
// default as the value or path it is.
TEST(command_line_words, TheHelpGivesEachOptionItsOwnExampleAndRealDefaults) {
  std::vector<std::string> arguments = {"torma", "--help"};
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  const auto help =
      host::parse_command_line(2, argv.data(), std::filesystem::path("/home/pat/torma.conf"))
          .message;
  EXPECT_NE(help.find("(default: /home/pat/torma.conf)"), std::string::npos) << help;
  EXPECT_EQ(help.find("see below"), std::string::npos) << help;
  EXPECT_EQ(help.find("{false}"), std::string::npos) << help;
  std::vector<std::string> examples;
  for (const char* key : {"up", "down", "left", "right", "escape", "space"}) {
    const std::size_t line = help.find(std::string("  --key-") + key + " ");
    ASSERT_NE(line, std::string::npos) << key;
    const std::string text = help.substr(line, help.find('\n', line) - line);
    const std::size_t quote = text.find('"');
    ASSERT_NE(quote, std::string::npos) << text;
    examples.push_back(text.substr(quote));
  }
  std::sort(examples.begin(), examples.end());
  EXPECT_EQ(std::adjacent_find(examples.begin(), examples.end()), examples.end());
  for (const char* negated :
       {"--headless,--no-headless", "--fullscreen,--no-fullscreen", "--mute,--no-mute",
        "--turbo,--no-turbo", "--integer-scale,--no-integer-scale", "--timedemo,--no-timedemo",
        "--no-auto-pause,--auto-pause"}) {
    EXPECT_NE(help.find(negated), std::string::npos) << negated;
  }
}

}  // namespace
