// The configuration file as a person keeps one: its settings taken unless
// the command line says otherwise, a bad line named by file and line, and
// --write-config's file read back to the same settings.
#include "host/cli/config_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cli/command_line.h"
#include "host/cli/exit_status.h"
#include "read_file.h"
#include "temp_directory.h"

namespace {

namespace fs = std::filesystem;

// The command line, with `config` as the default configuration file.
host::parsed_command_line parse(std::vector<std::string> arguments, const fs::path& config) {
  // Cases list only real arguments; the program's name goes in front, where a parser of argv
  // expects it.
  arguments.insert(arguments.begin(), "torma");
  std::vector<const char*> argv;
  // The pointers lead into the strings of arguments, so the insertion above has to come first: it
  // can move the strings and would leave earlier pointers dangling.
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return host::parse_command_line(static_cast<int>(argv.size()), argv.data(), config);
}

// Each case parses the same file, so only the arguments differ. With "--volume 50 --scale=2" the
// file's 20 and 3 give way to 50 and 2, while fullscreen stays true because no argument speaks of
// it. With --no-config the values left are the defaults: scale 0, volume 100, no fullscreen.
TEST(config_file, ItsSettingsStandUnlessTheCommandLineSaysOtherwise) {
  test_support::temp_directory work;
  // One text holds the forms a value may take: bare, a list with a comma, quoted, and followed by
  // a comment.
  const std::string text =
      "# mine\nscale = 3\nvolume = 20\nfullscreen = true\n"
      "key-up = w, keypad-8\nkey-left = \"a\"\nfilter = nearest # sharp was too soft\n";
  const fs::path config = work.write("torma.conf", {text.begin(), text.end()});
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    int scale, volume;
    bool fullscreen;
  } cases[] = {
      {"the file's", {}, 3, 20, true},
      {"the command line's", {"--volume", "50", "--scale=2"}, 2, 50, true},
      {"none with --no-config", {"--no-config"}, 0, 100, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto command = parse(c.arguments, config);
    // run is dereferenced below, so a refused parse has to end the test here, with its message
    // shown.
    ASSERT_TRUE(command.run) << command.message;
    EXPECT_EQ(command.run->scale, c.scale);
    EXPECT_EQ(command.run->volume, c.volume);
    EXPECT_EQ(command.run->fullscreen, c.fullscreen);
  }
  // Settings the table has no column for are checked once, from the file alone.
  const auto command = parse({}, config);
  ASSERT_TRUE(command.run);
  EXPECT_EQ(command.run->filter, host::picture_filter::nearest);
  const host::input::pc_key arrow_up{0x48, true, true}, arrow_left{0x4B, true, true};
  // Both host keys named in "w, keypad-8" must lead to the same key of the machine; the quoted "a"
  // must bind just as a bare one would.
  EXPECT_EQ(command.run->keys.for_usage(0x1A /* w */), arrow_up);
  EXPECT_EQ(command.run->keys.for_usage(0x60 /* keypad 8 */), arrow_up);
  EXPECT_EQ(command.run->keys.for_usage(0x04 /* a */), arrow_left);
  // --config names another file; a default that is not there is no error.
  EXPECT_TRUE(parse({}, work.path() / "none.conf").run);
  // The default file is missing here, so a scale of 3 can come only from the file --config names.
  const auto other = parse({"--config", config.string()}, work.path() / "none.conf");
  ASSERT_TRUE(other.run) << other.message;
  EXPECT_EQ(other.run->scale, 3);
}

// A comment starts at a `#` outside quotes; a quoted value keeps its own.
TEST(config_file, ACommentEndsALineButNotAQuotedValue) {
  const struct {
    const char* line;
    const char* kept;
  } cases[] = {
      {"filter = nearest # sharp was too soft", "filter = nearest "},
      {"# a whole line", ""},
      {"screenshot-dir = \"/home/me/#pictures\" # mine",
       "screenshot-dir = \"/home/me/#pictures\" "},
      {"screenshot-dir = '/tmp/a#b'", "screenshot-dir = '/tmp/a#b'"},
      {"key-up = \"#\", w", "key-up = \"#\", w"},
      {"screenshot-dir = /tmp/Bob's # pictures", "screenshot-dir = /tmp/Bob's "},
      {"name = \"not closed # so a value", "name = \"not closed # so a value"},
  };
  // Only the comment goes; the space before the # is expected to stay. The apostrophe in Bob's
  // opens no quote, so the # after it starts a comment, while the quote that begins '/tmp/a#b'
  // protects its #. A quote that is never closed protects the rest of its line.
  for (const auto& c : cases) {
    EXPECT_EQ(host::without_comments(c.line), c.kept) << c.line;
  }
  // Line by line: a quote left open ends with its line.
  EXPECT_EQ(host::without_comments("a = \"x\nb = 1 # c\n"), "a = \"x\nb = 1 \n");

  // The same rule seen through the whole parser: the path loses its quotes but keeps its #, and
  // the scale reads as 2 without the comment after it.
  test_support::temp_directory work;
  const std::string text = "scale = 2 # big\nscreenshot-dir = \"/tmp/a#b\"  # odd name\n";
  const fs::path config = work.write("torma.conf", {text.begin(), text.end()});
  const auto command = parse({}, config);
  ASSERT_TRUE(command.run) << command.message;
  EXPECT_EQ(command.run->scale, 2);
  EXPECT_EQ(command.run->screenshot_directory, fs::path("/tmp/a#b"));
}

// A bad line gives no run at all, even when good lines stand before it, as "scale = 2" does in the
// first case.
TEST(config_file, ABadLineIsNamedByFileAndLine) {
  const struct {
    std::string text;
    std::string error;  // after "FILE:"
  } cases[] = {
      {"scale = 2\nvolume = 101\n",
       R"(2: volume: expected a whole number from 0 to 100, not "101")"},
      {"# comment\n\nbogus = 1\n", R"(3: no such setting: "bogus")"},
      {"garbage line here\n", R"(1: no such setting: "garbage line here")"},
      {"fullscreen = maybe\n", R"(1: fullscreen: expected true or false, not "maybe")"},
      {"speed = 0\n",
       R"(1: speed: expected a speed from 0.01 to 1000 (1 is the standard machine), not "0")"},
      {"key-up = w\nkey-down = s w\n", R"(2: key-down: a key bound to --key-up already, not "w")"},
      {"config = other.conf\n", "1: config: cannot be set in the configuration file"},
      {"filter = nearest sharp\n", "1: filter: expected one value"},
      {"[window]\nscale = 3\n", R"(1: torma's settings have no sections: "[window]")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    test_support::temp_directory work;
    const fs::path config = work.write("torma.conf", {c.text.begin(), c.text.end()});
    const auto command = parse({}, config);
    EXPECT_FALSE(command.run);
    EXPECT_EQ(command.exit_status, host::exit_status::error);
    EXPECT_EQ(command.message, config.string() + ":" + c.error + "\n");
  }
}

// Goes the full round: arguments to settings and text, text to a file, and that file back to the
// same settings.
TEST(config_file, WriteConfigWritesTheSettingsGivenAndReplacesNoFile) {
  test_support::temp_directory work;
  // Neither "made" nor the folder in it exists yet, so the writer has to create both.
  const fs::path config = work.path() / "made" / "torma" / "torma.conf";
  // The folder name with a space in it tests that such a value comes back whole from the file.
  const auto command = parse({"--scale", "4", "--mute", "--key-up", "w keypad-8",
                              "--screenshot-dir", "my shots", "--write-config"},
                             config);
  ASSERT_TRUE(command.run) << command.message;
  // Parsing only names the target and prepares the text. Had it written the file itself, the call
  // below would throw, since an existing file is refused.
  ASSERT_EQ(command.write_config, config);
  host::write_config_file(config, command.config_text);
  // Every other setting is there as a comment, with what it does.
  const std::string text = test_support::read_file(config);
  // The newlines on both sides pin a whole line: volume was not given, so its name stands
  // commented out with no value.
  EXPECT_NE(text.find("\n# volume =\n"), std::string::npos) << text;
  EXPECT_NE(text.find("# Loudness of the speaker"), std::string::npos) << text;
  const auto again = parse({}, config);
  ASSERT_TRUE(again.run) << again.message;
  EXPECT_EQ(again.run->scale, 4);
  EXPECT_TRUE(again.run->mute);
  // The commented line sets nothing, so volume comes back as its default.
  EXPECT_EQ(again.run->volume, 100);
  EXPECT_EQ(again.run->screenshot_directory, "my shots");
  EXPECT_EQ(again.run->keys.for_usage(0x60 /* keypad 8 */),
            (host::input::pc_key{0x48, true, true}));
  // A file that is there stays as it was.
  EXPECT_THROW(host::write_config_file(config, "scale = 1\n"), std::runtime_error);
  // Compared with the text read before the refused write: the refusal has to come before the file
  // is opened for truncation.
  EXPECT_EQ(test_support::read_file(config), text);
}

// An absolute XDG_CONFIG_HOME wins over HOME; a relative or empty one counts as unset and gives
// way to .config below HOME. With neither variable there is no default file. The values are passed
// as arguments, so the test changes no environment.
TEST(config_file, LivesWhereXdgSays) {
  const struct {
    // An optional keeps an unset variable apart from one set to the empty string.
    std::optional<std::string> xdg_config_home, home;
    std::optional<fs::path> file;
  } cases[] = {
      {"/x/config", "/home/pat", "/x/config/torma/torma.conf"},
      {std::nullopt, "/home/pat", "/home/pat/.config/torma/torma.conf"},
      {"relative", "/home/pat", "/home/pat/.config/torma/torma.conf"},
      {"", "/home/pat", "/home/pat/.config/torma/torma.conf"},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host::default_config_file(c.xdg_config_home, c.home), c.file)
        << c.xdg_config_home.value_or("(unset)");
  }
}

}  // namespace
