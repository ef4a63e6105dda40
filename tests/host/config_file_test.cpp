// The configuration file as a person keeps one: its settings taken unless
// the command line says otherwise, a bad line named by file and line, and
// --write-config's file read back to the same settings.
#include "host/cli/config_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "child_process.h"
#include "host/cli/command_line.h"
#include "host/settings/exit_status.h"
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

// A comment starts at a `#` outside quotes; a quoted value keeps its own,
// and its quotes and backslashes are written as \" and \\.
TEST(config_file, ACommentEndsALineButNotAQuotedValue) {
  const struct {
    const char* line;
    const char* value;
  } cases[] = {
      {"filter = nearest # sharp was too soft", "nearest"},
      {"screenshot-dir = \"/home/me/#pictures\" # mine", "/home/me/#pictures"},
      {"screenshot-dir = '/tmp/a#b'", "/tmp/a#b"},
      {"key-up = \"#\", w", nullptr},
      {"key-up = '#' w", nullptr},
      {"screenshot-dir = /tmp/Bob's # pictures", "/tmp/Bob's"},
      {"name = \"not closed # so no value", nullptr},
      {"name = \"a \\\"q\\\" \\\\ b\"", "a \"q\" \\ b"},
      {"name = 'a \\ b'", "a \\ b"},
      {"name = \"tab\\x09\"", "tab\t"},
      {"name = \"c:\\temp\"", "c:\\temp"},
      {"name =", ""},
      {"name = \"\"", ""},
      {"\xEF\xBB\xBFname = 1", "1"},
      {"name = 1\r", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    if (!c.value) {
      EXPECT_THROW(host::parse_config_text(c.line), host::config_line_error);
      continue;
    }
    const auto settings = host::parse_config_text(c.line);
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0].value, c.value);
  }
  // Blank lines and comments count in the line numbers.
  const auto settings = host::parse_config_text("# a\n\n  scale\nvolume = 2 # c\n");
  ASSERT_EQ(settings.size(), 2u);
  EXPECT_EQ(settings[0].key, "scale");
  EXPECT_EQ(settings[0].value, std::nullopt);
  EXPECT_EQ(settings[0].line, 3u);
  EXPECT_EQ(settings[1].line, 4u);

  test_support::temp_directory work;
  const std::string text = "scale = 2 # big\nscreenshot-dir = \"/tmp/a#b\"  # odd name\n";
  const fs::path config = work.write("torma.conf", {text.begin(), text.end()});
  const auto command = parse({}, config);
  ASSERT_TRUE(command.run) << command.message;
  EXPECT_EQ(command.run->scale, 2);
  EXPECT_EQ(command.run->screenshot_directory, fs::path("/tmp/a#b"));
}

TEST(config_file, ABadLineIsNamedByFileAndLine) {
  const struct {
    std::string text;
    std::string error;  // after "FILE:"
  } cases[] = {
      {"scale = 2\nvolume = 101\n",
       R"(2: volume: expected a whole number from 0 to 100, not "101")"},
      {"# comment\n\nbogus = 1\n", R"(3: no such setting: "bogus")"},
      {"garbage line here\n",
       R"(1: not a setting: expected NAME = VALUE, not "garbage line here")"},
      {"fullscreen = maybe\n", R"(1: fullscreen: expected true or false, not "maybe")"},
      {"turbo = 2x\n", R"(1: turbo: expected true or false, not "2x")"},
      {"mute = 2\n", R"(1: mute: expected true or false, not "2")"},
      {"speed = 0\n",
       R"(1: speed: expected a speed from 0.01 to 1000 (1 is the standard machine), not "0")"},
      {"key-up = w\nkey-down = s w\n", R"(2: key-down: a key bound to --key-up already, not "w")"},
      {"config = other.conf\n", "1: config: cannot be set in the configuration file"},
      {"filter = nearest sharp\n",
       R"(1: filter: expected sharp, nearest or linear, not "nearest sharp")"},
      {"[window]\nscale = 3\n", R"(1: torma's settings have no sections: "[window]")"},
      // Lines that are no setting at all.
      {"a.b = 5\n", R"(1: not a setting: expected NAME = VALUE, not "a.b = 5")"},
      {"volume.x = 5\n", R"(1: not a setting: expected NAME = VALUE, not "volume.x = 5")"},
      {"scale = 2\n=\n", R"(2: not a setting: expected NAME = VALUE, not "=")"},
      {"\"\n", R"(1: not a setting: expected NAME = VALUE, not """)"},
      {"]\n", R"(1: not a setting: expected NAME = VALUE, not "]")"},
      {";volume = 500\n", R"(1: not a setting: expected NAME = VALUE, not ";volume = 500")"},
      {std::string("max-passes = 1\0"
                   "2\n",
                   17),
       "1: a NUL byte in the line; a configuration file is text only"},
      {std::string("# \0\n", 4), "1: a NUL byte in the line; a configuration file is text only"},
      {"scale\n", "1: scale: expected a value, as scale = VALUE"},
      {"key-up = \"\"\n",
       R"(1: key-up: expected key names such as w, up, keypad-8, pad-a or stick-left, not "")"},
      {"screenshot-dir = \"/tmp/a\n", "1: screenshot-dir: the value's quote is not closed"},
      {"screenshot-dir = \"/tmp/a \"q\"\"\n",
       R"(1: screenshot-dir: more after the value's closing quote: "q""")"},
      {"mute = true\nmute =\n", R"(2: mute: expected true or false, not "")"},
      {"help = true\n", "1: help: cannot be set in the configuration file"},
      {"write-config = x\n", "1: write-config: cannot be set in the configuration file"},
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

// A switch takes the same words on the command line, under either of its
// names, and in the file: CLI11's words for true and false, in any case.
TEST(config_file, ASwitchTakesTheSameWordsOnTheCommandLineAndInTheFile) {
  const struct {
    const char* word;
    bool value;
  } cases[] = {
      {"true", true}, {"TRUE", true}, {"yes", true},      {"on", true}, {"enable", true},
      {"1", true},    {"t", true},    {"Y", true},        {"+", true},  {"false", false},
      {"No", false},  {"off", false}, {"disable", false}, {"0", false}, {"f", false},
      {"n", false},   {"-", false},
  };
  test_support::temp_directory work;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    const std::string text = std::string("mute = ") + c.word + "\nno-turbo = " + c.word + "\n";
    const fs::path config = work.write("torma.conf", {text.begin(), text.end()});
    const auto in_file = parse({}, config);
    const auto in_command_line =
        parse({std::string("--mute=") + c.word, std::string("--no-turbo=") + c.word}, "none.conf");
    for (const auto* command : {&in_file, &in_command_line}) {
      ASSERT_TRUE(command->run) << command->message;
      EXPECT_EQ(command->run->mute, c.value);
      EXPECT_EQ(command->run->turbo, !c.value);
    }
  }
}

// A setting given twice counts as its last line says, a switch as well as a
// value; a refusal names the line whose value was taken.
TEST(config_file, ASettingGivenTwiceCountsAtItsLastLine) {
  const struct {
    std::string text;
    int volume;
    bool mute;
    std::string error;  // after "FILE:", or none
  } cases[] = {
      {"volume = 50\nvolume = 60\n", 60, false, ""},
      {"volume = 50\nscale = 2\nvolume = 60\n", 60, false, ""},
      {"mute = true\nmute = true\n", 100, true, ""},
      {"mute = true\nmute = false\n", 100, false, ""},
      {"mute = false\nmute\n", 100, true, ""},
      {"mute = true\nno-mute = true\n", 100, false, ""},
      {"volume = 101\nvolume = 20\n", 20, false, ""},
      {"volume = 20\n# later\nvolume = 101\n", 0, false,
       R"(3: volume: expected a whole number from 0 to 100, not "101")"},
      {"key-up = w\nkey-up = s\nkey-down = w\n", 100, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    test_support::temp_directory work;
    const fs::path config = work.write("torma.conf", {c.text.begin(), c.text.end()});
    const auto command = parse({}, config);
    if (!c.error.empty()) {
      EXPECT_FALSE(command.run);
      EXPECT_EQ(command.message, config.string() + ":" + c.error + "\n");
      continue;
    }
    ASSERT_TRUE(command.run) << command.message;
    EXPECT_EQ(command.run->volume, c.volume);
    EXPECT_EQ(command.run->mute, c.mute);
  }
}

// A file that cannot be read is refused with the reason, the default one
// too; only a default file that is not there is no error. Pipes are read.
TEST(config_file, AFileThatCannotBeReadIsRefusedWithTheReason) {
  test_support::temp_directory work;
  fs::create_directory(work.file("folder.conf"));
  fs::create_symlink("loop.conf", work.file("loop.conf"));
  const std::string folder = work.file("folder.conf").string();
  const std::string loop = work.file("loop.conf").string();
  const struct {
    std::vector<std::string> arguments;
    fs::path default_file;
    std::string message;  // first line
  } cases[] = {
      {{"--config", folder},
       "none.conf",
       "--config: cannot read \"" + folder + "\": Is a directory"},
      {{}, folder, "cannot read the configuration file \"" + folder + "\": Is a directory"},
      {{},
       loop,
       "cannot read the configuration file \"" + loop + "\": Too many levels of symbolic links"},
      {{"--config", work.file("none.conf").string()},
       "none.conf",
       "--config: cannot read \"" + work.file("none.conf").string() +
           "\": No such file or directory"},
      {{"--config", "/proc/self/mem"},
       "none.conf",
       "--config: cannot read \"/proc/self/mem\": Input/output error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const auto command = parse(c.arguments, c.default_file);
    EXPECT_FALSE(command.run);
    EXPECT_EQ(command.exit_status, host::exit_status::error);
    EXPECT_EQ(command.message.substr(0, command.message.find('\n')), c.message);
  }
  EXPECT_TRUE(parse({}, work.file("none.conf")).run);
  // Help and the version whatever the file holds.
  for (const char* asked : {"--help", "-h", "--version"}) {
    const auto command = parse({asked}, folder);
    EXPECT_EQ(command.exit_status, host::exit_status::ok) << asked << command.message;
  }

  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const std::string text = "scale = 5\n";
  ASSERT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(ends[1]);
  const auto piped = parse({"--config", "/dev/fd/" + std::to_string(ends[0])}, "none.conf");
  close(ends[0]);
  ASSERT_TRUE(piped.run) << piped.message;
  EXPECT_EQ(piped.run->scale, 5);
}

// Help and the version whatever the file is, the usual one or one named: a
// FIFO is never opened (it would hold the run until something wrote to it),
// and nothing is left otherwise than it was.
TEST(config_file, HelpAndTheVersionWhateverTheFileIs) {
  test_support::temp_directory work;
  ASSERT_EQ(mkfifo(work.file("fifo.conf").c_str(), 0600), 0);
  fs::create_directory(work.file("folder.conf"));
  fs::create_symlink("loop.conf", work.file("loop.conf"));
  const fs::path unreadable = work.write("unreadable.conf", {'x', '\n'});
  fs::permissions(unreadable, fs::perms::none);
  for (const char* kind : {"fifo.conf", "folder.conf", "loop.conf", "unreadable.conf"}) {
    const std::string file = work.file(kind).string();
    const struct {
      std::vector<std::string> arguments;
      fs::path default_file;
    } cases[] = {
        {{"--help"}, file},
        {{"-h"}, file},
        {{"--version"}, file},
        {{"--help", "--config", file}, "none.conf"},
        {{"--config", file, "-h"}, "none.conf"},
        {{"--version", "--config", file}, "none.conf"},
        {{"--version=true", "--no-config=false"}, file},
        {{"--help", "--no-config", "--config", file}, "none.conf"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(file + " " + c.arguments.front());
      const auto command = parse(c.arguments, c.default_file);
      EXPECT_FALSE(command.run);
      EXPECT_EQ(command.exit_status, host::exit_status::ok) << command.message;
      EXPECT_TRUE(command.message.starts_with("torma")) << command.message;
      EXPECT_EQ(command.config_read, std::nullopt);
    }
  }
  struct stat status {};
  ASSERT_EQ(lstat(work.file("fifo.conf").c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// --no-config is a switch like any other: given false, the file is read.
TEST(config_file, NoConfigGivenFalseReadsTheFile) {
  test_support::temp_directory work;
  const fs::path usual = work.write("torma.conf", {'s', 'c', 'a', 'l', 'e', '=', '3', '\n'});
  const fs::path other = work.write("other.conf", {'s', 'c', 'a', 'l', 'e', '=', '5', '\n'});
  const struct {
    std::vector<std::string> arguments;
    std::optional<fs::path> read;  // none: no file read
    int scale;
  } cases[] = {
      {{}, usual, 3},
      {{"--no-config"}, std::nullopt, 0},
      {{"--no-config=true"}, std::nullopt, 0},
      {{"--no-config=yes"}, std::nullopt, 0},
      {{"--no-config", "--no-config=1"}, std::nullopt, 0},
      {{"--no-config=false"}, usual, 3},
      {{"--no-config=0"}, usual, 3},
      {{"--no-config=off"}, usual, 3},
      {{"--no-config", "--no-config=false"}, usual, 3},
      {{"--no-config=false", "--config", other.string()}, other, 5},
      {{"--config", other.string(), "--no-config=no"}, other, 5},
      {{"--config", other.string()}, other, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.front());
    const auto command = parse(c.arguments, usual);
    ASSERT_TRUE(command.run) << command.message;
    EXPECT_EQ(command.config_read, c.read);
    EXPECT_EQ(command.run->scale, c.scale);
  }
  const auto both = parse({"--config", other.string(), "--no-config=true"}, usual);
  EXPECT_EQ(both.message,
            "--no-config: cannot go with --config\nRun with --help for more information.\n");
}

// 1 MiB of comments is a configuration file still; a byte more is refused
// with one line, whatever the file holds, before it is read whole.
TEST(config_file, AFileBeyondOneMebibyteIsRefusedUnread) {
  for (const std::size_t size : {std::size_t{1} << 20, (std::size_t{1} << 20) + 1}) {
    SCOPED_TRACE(size);
    test_support::temp_directory work;
    std::vector<uint8_t> bytes(size, '#');
    for (std::size_t at = 63; at < size; at += 64) bytes[at] = '\n';
    const fs::path config = work.write("torma.conf", bytes);
    const auto command = parse({}, config);
    if (size == std::size_t{1} << 20) {
      EXPECT_TRUE(command.run) << command.message;
    } else {
      EXPECT_EQ(command.message, "--config: \"" + config.string() +
                                     "\" is larger than 1 MiB, far beyond any configuration file; "
                                     "not reading it\n");
    }
  }
  // A file without end: a zero device of the test's own, where one can be made.
  if (const auto zeros = test_support::own_device_node(1, 5)) {
    const auto endless = parse({"--config", zeros->string()}, "none.conf");
    EXPECT_EQ(endless.message, "--config: \"" + zeros->string() +
                                   "\" is larger than 1 MiB, far beyond any configuration file; "
                                   "not reading it\n");
  }
}

// Every setting, with values a person might give (quotes, #, backslashes,
// blanks, non-ASCII, nothing at all), written by --write-config and read
// back to the same settings.
TEST(config_file, WriteConfigReadsBackToTheSameSettings) {
  test_support::temp_directory work;
  const std::string odd = "a \"q\" #x \\y\\ \xC3\xBC\t'z' ";
  fs::create_directory(work.file(odd));
  const std::vector<std::vector<std::string>> cases = {
      {"--headless",
       "--script",
       odd,
       "--trace",
       odd + "t",
       "--capture",
       "start,0,7,end",
       "--capture-dir",
       odd,
       "--gif",
       "#",
       "--start-time",
       "01:02:03",
       "--data",
       work.file(odd).string(),
       "--console",
       "cp866",
       "--max-passes",
       "9",
       "--speed",
       "2.5",
       "--timedemo",
       "--scale",
       "3",
       "--no-fullscreen",
       "--turbo",
       "--integer-scale",
       "--filter",
       "linear",
       "--auto-pause",
       "--key-up",
       "w keypad-8 pad-y",
       "--key-down",
       "s,stick-down",
       "--key-left",
       "a",
       "--key-right",
       "d",
       "--key-escape",
       "q pad-guide",
       "--key-space",
       "return",
       "--screenshot-dir",
       odd,
       "--mute",
       "--volume",
       "0"},
      {"--record", "", "--screenshot-dir", "", "--gif", "\\", "--trace", "\"", "--fullscreen",
       "--no-auto-pause", "--no-mute", "--no-turbo", "--no-integer-scale", "--no-timedemo",
       "--no-headless"},
  };
  for (const auto& arguments : cases) {
    SCOPED_TRACE(arguments.front());
    std::vector<std::string> writing = arguments;
    writing.push_back("--write-config");
    const fs::path config = work.file("torma" + std::to_string(arguments.size()) + ".conf");
    const auto written = parse(writing, config);
    ASSERT_TRUE(written.write_config) << written.message;
    host::write_config_file(config, written.config_text);
    const auto read = parse({"--write-config", config.string() + ".again"}, config);
    ASSERT_TRUE(read.write_config) << read.message;
    EXPECT_EQ(read.config_text, written.config_text);
    const auto direct = parse(arguments, "none.conf");
    const auto from_file = parse({}, config);
    ASSERT_EQ(direct.run.has_value(), from_file.run.has_value()) << from_file.message;
    if (!direct.run) continue;
    const host::options& a = *direct.run;
    const host::options& b = *from_file.run;
    EXPECT_EQ(a.script_file, b.script_file);
    EXPECT_EQ(a.trace_file, b.trace_file);
    EXPECT_EQ(a.gif_file, b.gif_file);
    EXPECT_EQ(a.record_file, b.record_file);
    EXPECT_EQ(a.capture_directory, b.capture_directory);
    EXPECT_EQ(a.capture_passes, b.capture_passes);
    EXPECT_EQ(a.screenshot_directory, b.screenshot_directory);
    EXPECT_EQ(a.data_directory, b.data_directory);
    EXPECT_EQ(a.start_seconds, b.start_seconds);
    EXPECT_EQ(a.speed, b.speed);
    EXPECT_EQ(a.max_passes, b.max_passes);
    EXPECT_EQ(a.headless, b.headless);
    EXPECT_EQ(a.fullscreen, b.fullscreen);
    EXPECT_EQ(a.mute, b.mute);
    EXPECT_EQ(a.auto_pause, b.auto_pause);
    EXPECT_EQ(a.scale, b.scale);
    EXPECT_EQ(a.volume, b.volume);
    EXPECT_EQ(a.filter, b.filter);
    EXPECT_EQ(a.console, b.console);
    for (const auto& key : host::input::bindable_keys) {
      EXPECT_EQ(a.keys.names_of(key.key), b.keys.names_of(key.key)) << key.name;
    }
    EXPECT_EQ(written.config_text.find("see below"), std::string::npos);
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
