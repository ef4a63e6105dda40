// Reads the command line with CLI11; the values go through the setting
// parsers and the rules of host/settings/options.h, which the web page shares.
#include "host/cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>

#include "host/cli/config_file.h"
#include "host/script/quoted_text.h"
#include "host/script/setting_values.h"
#include "host/settings/build_config.h"
#include "host/settings/data_search.h"
#include "host/settings/exit_status.h"
#include "host/words/help_words.h"
#include "host/words/quoted_name.h"
#include "host/words/words.h"

namespace host {

namespace {

// Torma's own refusals travel through CLI11 as parse errors of their own
// kinds, so that CLI11's exit hands every fault to one formatter,
// failure_words below.

// A setting refused by torma's own parsers: the option, with its dashes,
// and what is wrong with its value.
class setting_refusal : public CLI::ParseError {
 public:
  setting_refusal(std::string option, const std::string& what)
      : CLI::ParseError("setting_refusal", what, CLI::ExitCodes::ValidationError),
        option_(std::move(option)) {}
  const std::string& option() const { return option_; }

 private:
  std::string option_;
};

// A configuration file refused whole, or at one of its lines: the message,
// with the file and the line.
class config_refusal : public CLI::ParseError {
 public:
  explicit config_refusal(const std::string& what)
      : CLI::ParseError("config_refusal", what, CLI::ExitCodes::ConfigError) {}
};

// A command line refused in a message of torma's own, whole.
class command_line_refusal : public CLI::ParseError {
 public:
  explicit command_line_refusal(const std::string& what)
      : CLI::ParseError("command_line_refusal", what, CLI::ExitCodes::ValidationError) {}
};

// The options that are no setting of the file: they say which file to
// read, or end the run before it starts. CLI11 makes --help, --version and
// --config so; torma's own are marked where they are added.
bool never_a_setting(const CLI::Option& option) {
  return !option.get_configurable() || option.get_lnames().empty();
}

// True or false for a switch, the command line's and the file's alike: the
// words CLI11 reads as either, in any case, and no number but 1 and 0.
std::optional<std::string> switch_value(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* yes : {"true", "yes", "on", "enable", "1", "t", "y", "+"}) {
    if (text == yes) return "true";
  }
  for (const char* no : {"false", "no", "off", "disable", "0", "f", "n", "-"}) {
    if (text == no) return "false";
  }
  return std::nullopt;
}

// CLI11 opens the configuration file and hands its stream here: read with
// a bound, line by line, each key checked against the options; a key given
// twice counts at its last line. Which line gave each option's value is
// kept for the messages about a value.
class config_reader : public CLI::Config {
 public:
  explicit config_reader(const CLI::App& app) : app_(app) {}

  // The file CLI11 is about to open, for the messages; --config's check
  // names it.
  void will_read(const std::filesystem::path& file) { file_ = file; }
  const std::filesystem::path& file() const { return file_; }
  // The file whose stream CLI11 handed here, if any.
  const std::optional<std::filesystem::path>& file_read() const { return file_read_; }

  std::string to_config(const CLI::App*, bool, bool, std::string) const override { return {}; }

  std::vector<CLI::ConfigItem> from_config(std::istream& input) const override {
    file_read_ = file_;
    std::string text;
    try {
      text = read_config_bytes(input);
    } catch (const config_read_error& error) {
      if (error.too_large()) {
        throw config_refusal(
            format(tr("--config: %s is larger than %u MiB, far beyond any configuration file; not "
                      "reading it"),
                   quoted_name(file_).c_str(), static_cast<unsigned>(largest_config_bytes >> 20)));
      }
      throw config_refusal(
          format(tr("--config: cannot read %s: %s"), quoted_name(file_).c_str(), error.what()));
    }
    std::vector<config_line> settings;
    try {
      settings = parse_config_text(text);
    } catch (const config_line_error& error) {
      throw config_refusal(at_line(error.line(), error.what()));
    }
    std::vector<CLI::ConfigItem> taken;
    std::map<const CLI::Option*, std::size_t> item_of;
    for (const config_line& setting : settings) {
      const CLI::Option* option = app_.get_option_no_throw("--" + setting.key);
      if (!option) {
        throw config_refusal(at_line(
            setting.line, format(tr("no such setting: %s"), host::quoted(setting.key).c_str())));
      }
      if (never_a_setting(*option)) {
        throw config_refusal(at_line(
            setting.line,
            format(tr("%s: cannot be set in the configuration file"), setting.key.c_str())));
      }
      std::string value;
      if (option->get_expected_min() == 0) {
        const auto given = switch_value(setting.value.value_or("true"));
        if (!given) {
          throw config_refusal(at_line(
              setting.line, format(tr("%s: expected true or false, not %s"), setting.key.c_str(),
                                   host::quoted(*setting.value).c_str())));
        }
        value = *given;
      } else if (!setting.value) {
        throw config_refusal(
            at_line(setting.line, format(tr("%s: expected a value, as %s = VALUE"),
                                         setting.key.c_str(), setting.key.c_str())));
      } else {
        value = *setting.value;
      }
      if (option->count() > 0) continue;  // the command line gives it
      CLI::ConfigItem item;
      item.name = setting.key;
      item.inputs = {value};
      const auto earlier = item_of.find(option);
      if (earlier != item_of.end()) {
        taken[earlier->second] = std::move(item);
      } else {
        item_of[option] = taken.size();
        taken.push_back(std::move(item));
      }
      line_of_[option->get_lnames().front()] = setting.line;
    }
    return taken;
  }

  // The line that gave the option named `option` (its long name, without
  // dashes) its value, or 0 when the file did not.
  std::size_t line_of(const std::string& option) const {
    const auto found = line_of_.find(option);
    return found == line_of_.end() ? 0 : found->second;
  }

  // FILE:LINE: as compilers write it, the name's control bytes escaped.
  std::string at_line(std::size_t line, const std::string& message) const {
    return escaped_control_bytes(file_.string()) + ":" + std::to_string(line) + ": " + message;
  }

 private:
  const CLI::App& app_;
  std::filesystem::path file_;
  mutable std::optional<std::filesystem::path> file_read_;
  mutable std::map<std::string, std::size_t> line_of_;
};

// An option whose text is read by one of the setting value parsers, which
// the script's setting lines share.
template <typename Target, typename Parse>
CLI::Option* add_value_option(CLI::App& app, const std::string& name, Target& target, Parse parse,
                              const std::string& description) {
  return app.add_option_function<std::string>(
      name,
      [name, &target, parse](const std::string& text) {
        auto parsed = parse(text);
        if (!parsed.value) {
          throw setting_refusal(name, parsed.error);
        }
        target = std::move(*parsed.value);
      },
      description);
}

// A folder that --data can name.
parsed_value<std::filesystem::path> parse_data_folder(std::string_view text) {
  std::error_code error;
  const std::filesystem::path folder(text);
  // The error_code form does not throw. A missing path comes back as a status that is neither a
  // directory nor existing, which picks the second reason below.
  const auto status = std::filesystem::status(folder, error);
  if (std::filesystem::is_directory(status)) {
    return {folder, {}};
  }
  return {std::nullopt,
          format(tr("cannot use %s: %s"), quoted_name(folder).c_str(),
                 std::filesystem::exists(status) ? tr("not a folder") : tr("no such folder"))};
}

// The help after the options: the window's keys, the settings, the data
// search and the exit statuses.
std::string help_footer() {
  return std::string(tr(
             "Without --headless the game plays in a window. Its keys (the arrows, Esc; any key "
             "ends\n"
             "the title) go to the modelled PC, and a gamepad's d-pad or left stick, A, Start and\n"
             "Back act as the arrows, Space and Esc; Alt+Enter toggles full screen, F12 saves the\n"
             "picture as torma-NNNN.png (in --screenshot-dir). Pause (Break) or F9 pauses and "
             "goes\n"
             "on, and a key pressed meanwhile reaches nothing; the window pauses too while out of\n"
             "focus or minimised. F9 and F12 are the window's own and cannot be bound. Watching a\n"
             "--script in the window: Right or . plays one pass while paused, Left or , goes back\n"
             "ten passes, Home to the start, + (=) and - play faster and slower. A script's lines\n"
             "# start-time, # speed and # max-passes (as a --record recording writes them) apply\n"
             "unless the command line gives them.\n")) +
         "\n" +
         tr("Settings: $XDG_CONFIG_HOME/torma/torma.conf (~/.config/torma/torma.conf), or "
            "--config\n"
            "FILE, holds lines NAME = VALUE with the long options as names (scale = 3, fullscreen "
            "=\n"
            "true, key-up = w); a setting given twice counts at its last line. The command line\n"
            "overrides them, --no-fullscreen and the like turning a switch off. --write-config\n"
            "writes one.\n") +
         "\n" + tr(data_search_help) + "\n" +
         tr("Exit status: 0 after the report, --max-passes, --help or --version; 1 when the data\n"
            "files cannot be found or one cannot be opened; 2 for a bad command line, a script "
            "that\n"
            "cannot be read, is malformed or runs out at the title, two outputs on one file, a "
            "file\n"
            "that cannot be written, or no display; 129 after SIGHUP or the display going away, "
            "130\n"
            "after Ctrl+C, 141 after SIGPIPE, 143 after SIGTERM. A run that fails leaves the files "
            "it\n"
            "would write as they were; one that a signal stops keeps what it wrote.\n");
}

// What the options read: a run's options, and the words that become them
// once every option is read.
struct read_options {
  options run;
  capture_list captures;
  std::string console = "utf8";
  std::string filter = "sharp";
  bool no_auto_pause = false;
  bool no_keep_runs = false;
};

// The options of a run, each read into `read` by torma's own parsers.
void add_run_options(CLI::App& app, read_options& read) {
  options& o = read.run;

  app.add_flag("--headless,!--no-headless", o.headless,
               tr("Run without a window, driven by a script"));
  app.add_option("--script", o.script_file, tr("Key events to play: lines of PASS KEY ACTION"))
      ->type_name(tr("FILE"));
  app.add_option("--trace", o.trace_file, tr("Write the state after every pass as JSON Lines"))
      ->type_name(tr("FILE"));
  add_value_option(app, "--capture", read.captures, parse_capture_list,
                   tr("Passes whose pictures to save, as 0,1,250; start and end: the text screens"))
      ->type_name(tr("LIST"));
  app.add_option("--capture-dir", o.capture_directory, tr("Where to save captured pictures"))
      ->type_name(tr("DIR"));
  app.add_option("--gif", o.gif_file, tr("Write the pictures shown as an animated GIF"))
      ->type_name(tr("FILE"));
  add_value_option(app, "--start-time", o.start_seconds, parse_time_of_day,
                   tr("Time of day at start, HH:MM:SS"))
      ->type_name(tr("HH:MM:SS"));
  add_value_option(
      app, "--data", o.data_directory, parse_data_folder,
      tr("Directory holding the data files (without it: searched for, as the end of --help says)"))
      ->type_name(tr("DIR"));
  add_value_option(
      app, "--console", read.console,
      [](std::string_view text) {
        return parse_choice(text, {"utf8", "cp866"});
      },
      tr("How to show the game's text: utf8 or cp866"))
      ->type_name("utf8|cp866");
  add_value_option(app, "--max-passes", o.max_passes, parse_pass_count,
                   tr("Stop after this many passes, with no report"))
      ->type_name(tr("N"));
  add_value_option(app, "--speed", o.speed, parse_speed,
                   tr("Speed of the modelled machine (1: about 10 passes a second)"))
      ->type_name(tr("X"));
  app.add_flag("--timedemo,!--no-timedemo", o.timedemo,
               tr("Time the run, unpaced: passes and real and virtual seconds after the report"));
  app.add_option("--record", o.record_file, tr("Record the session's keys as a script"))
      ->type_name(tr("FILE"));
  add_value_option(
      app, "--scale", o.scale,
      [](std::string_view text) { return parse_whole_number(text, 1, 16); },
      tr("Window size as a multiple of 320x240, 1 to 16"))
      ->type_name(tr("N"));
  app.add_flag("--fullscreen,!--no-fullscreen", o.fullscreen, tr("Start in full screen"));
  app.add_flag("--turbo,!--no-turbo", o.turbo, tr("Run as fast as the host can, unpaced"));
  app.add_flag("--integer-scale,!--no-integer-scale", o.integer_scale,
               tr("Show the picture only at whole multiples of its pixels, with black borders"));
  add_value_option(
      app, "--filter", read.filter,
      [](std::string_view text) {
        return parse_choice(text, {"sharp", "nearest", "linear"});
      },
      tr("How pixels are scaled: sharp (whole multiples, then smoothed; the default), nearest or "
         "linear"))
      ->type_name("sharp|nearest|linear");
  app.add_flag("--no-auto-pause,!--auto-pause", read.no_auto_pause,
               tr("Play on while the window is out of focus or minimised"));
  for (const input::bindable_key& bindable : input::bindable_keys) {
    const std::string name = std::string("--key-") + bindable.name;
    app.add_option_function<std::vector<std::string>>(
           name,
           [name, &o, key = bindable.key](const std::vector<std::string>& names) {
             std::string text;
             for (const std::string& n : names) text += (text.empty() ? "" : " ") + n;
             const std::string error = o.keys.bind(key, text);
             if (!error.empty()) {
               throw setting_refusal(name, error);
             }
           },
           tr(bindable.help))
        ->type_name(tr("KEYS"));
  }
  app.add_option("--screenshot-dir", o.screenshot_directory,
                 tr("Where F12 saves pictures (default: the current folder)"))
      ->type_name(tr("DIR"));
  app.add_flag("--mute,!--no-mute", o.mute, tr("Play without sound"));
  add_value_option(
      app, "--volume", o.volume,
      [](std::string_view text) { return parse_whole_number(text, 0, 100); },
      tr("Loudness of the speaker, 0 to 100 (default 100)"))
      ->type_name(tr("N"));
  app.add_flag("--no-keep-runs,!--keep-runs", read.no_keep_runs,
               tr("Keep no record of the games played in the window (see --runs)"));
  app.add_option("--verify", o.verify_files,
                 tr("Replay recordings unseen and check them against their checkpoints, one line "
                    "a file, and end"))
      ->type_name(tr("FILE..."))
      ->expected(1, -1)
      ->configurable(false);
  app.add_flag("--runs", o.list_runs, tr("List the kept runs and end"))->configurable(false);
  app.add_option("--share", o.share_run,
                 tr("Print the web page's link that plays a kept run (a name --runs lists, or "
                    "last), and end"))
      ->type_name(tr("RUN"))
      ->configurable(false);
  app.add_option("--page", o.page_address, tr("The web page's address for --share's links"))
      ->type_name(tr("URL"));
}

// The run's options once every option is read.
options settled_options(read_options read) {
  options o = std::move(read.run);
  take_capture_list(o, std::move(read.captures));
  o.console = read.console == "cp866" ? console_encoding::cp866 : console_encoding::utf8;
  o.filter = read.filter == "nearest"  ? picture_filter::nearest
             : read.filter == "linear" ? picture_filter::linear
                                       : picture_filter::sharp;
  o.auto_pause = !read.no_auto_pause;
  o.keep_runs = !read.no_keep_runs;
  o.turbo = o.turbo || o.timedemo;  // a timing run in the window goes unpaced too
  return o;
}

// A refusal's text: the message, and the hint to --help when the command
// line is at fault.
std::string refusal_text(const std::string& message, bool from_command_line) {
  std::string text = message + "\n";
  if (from_command_line) text += std::string(tr("Run with --help for more information.")) + "\n";
  return text;
}

// A command line refused.
parsed_command_line refused(const std::string& message, bool from_command_line) {
  parsed_command_line result;
  result.exit_status = exit_status::error;
  result.message = refusal_text(message, from_command_line);
  return result;
}

// What went wrong, in torma's own words: CLI11's failure-message formatter
// for torma. The kind of the error says what is wrong, and what CLI11 read
// (the options, their values, the words it could not place) says where;
// CLI11's own wording is never shown, but for a kind that torma's options
// cannot meet. `last_word` is the command line's last word: CLI11 finds a
// value missing only when the command line ends before it.
std::string failure_words(const CLI::App& app, const CLI::Error& error, const config_reader& reader,
                          std::string_view last_word) {
  const auto of_command_line = [](const std::string& message) {
    return refusal_text(message, true);
  };
  const auto of_file = [](const std::string& message) { return refusal_text(message, false); };
  if (const auto* refusing = dynamic_cast<const setting_refusal*>(&error)) {
    // Named with the line when the file gave the value.
    const std::string key = refusing->option().substr(2);
    if (const std::size_t line = reader.line_of(key)) {
      return of_file(reader.at_line(line, key + ": " + refusing->what()));
    }
    return of_command_line(refusing->option() + ": " + refusing->what());
  }
  if (dynamic_cast<const config_refusal*>(&error)) return of_file(error.what());
  if (dynamic_cast<const command_line_refusal*>(&error)) return of_command_line(error.what());
  if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
    // The first word CLI11 could not place; after "--" every word is no
    // option but an operand, which torma takes none of.
    bool operands = false;
    std::string extra;
    for (const std::string& word : app.remaining()) {
      if (!operands && word == "--") {
        operands = true;
        continue;
      }
      extra = word;
      break;
    }
    if (!operands && extra.starts_with("-")) {
      return of_command_line(
          format(tr("%s: no such option"), extra.substr(0, extra.find('=')).c_str()));
    }
    return of_command_line(
        format(tr("expected options only, not %s"), host::quoted(extra).c_str()));
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
    // An option given more often than it takes values,
    for (const CLI::Option* option : app.get_options()) {
      if (option->get_multi_option_policy() == CLI::MultiOptionPolicy::Throw &&
          option->count() >
              static_cast<std::size_t>(std::max(option->get_items_expected_max(), 1))) {
        return of_command_line(format(tr("%s: expected one value"), option->get_name().c_str()));
      }
    }
    // or the command line ending before the value of its last option.
    const std::string name(last_word.substr(0, last_word.find('=')));
    if (const CLI::Option* option = app.get_option_no_throw(name)) {
      return of_command_line(format(tr("%s: expected a value"), option->get_name().c_str()));
    }
  }
  if (dynamic_cast<const CLI::FileError*>(&error)) {
    // The configuration file went away since it was checked.
    return of_command_line(
        format(tr("--config: cannot read %s"), host::quoted(reader.file().string()).c_str()));
  }
  return of_command_line(format(tr("cannot read the command line: %s"), error.what()));
}

// A switch given, and true: CLI11 reads its last value.
bool switched_on(const CLI::Option* option) {
  return option && option->count() > 0 && option->as<bool>();
}

// Every switch's value is one switch_value reads: CLI11 would take any
// number as true or false, and "2x" as 2.
void check_switch_values(CLI::App& app) {
  for (CLI::Option* option : app.get_options()) {
    if (option->get_expected_max() != 0) continue;
    const std::string name = option->get_name();
    option->check(CLI::Validator(
        [name](std::string& value) {
          if (!switch_value(value)) {
            throw command_line_refusal(format(tr("%s: expected true or false, not %s"),
                                              name.c_str(), host::quoted(value).c_str()));
          }
          return std::string();
        },
        ""));
  }
}

// The configuration file to read, as --config's check: CLI11 takes
// --config's value, or the usual file when it is not given, through it
// once the whole command line is read, before any option's callback, and
// opens no file for "". None for help and the version, whatever the
// settings say, nor with --no-config; none for a usual file that is not
// there; a file that cannot be opened is refused (its check opens
// nothing, so a FIFO keeps its bytes for CLI11's one read).
std::string config_file_to_read(const CLI::App& app, config_reader& reader,
                                const std::string& file) {
  // CLI11 checks the value again once it has read the file.
  if (reader.file_read() == std::filesystem::path(file)) return file;
  const bool named = app.get_config_ptr()->count() > 0;
  // CLI11 shows the help once it is given, whatever its value.
  if (app.get_help_ptr()->count() > 0 || switched_on(app.get_version_ptr())) return "";
  if (switched_on(app.get_option_no_throw("--no-config"))) {
    if (named) throw command_line_refusal(tr("--no-config: cannot go with --config"));
    return "";
  }
  bool missing = false;
  if (const auto unreadable = config_unreadable(file, missing)) {
    if (!named && missing) return "";  // no settings kept yet: torma's defaults
    const std::string shown = quoted_name(file);
    if (named) {
      throw command_line_refusal(
          format(tr("--config: cannot read %s: %s"), shown.c_str(), unreadable->c_str()));
    }
    throw config_refusal(format(tr("cannot read the configuration file %s: %s"), shown.c_str(),
                                unreadable->c_str()));
  }
  reader.will_read(file);
  return file;
}

// --config, --no-config and --write-config, which are no settings of the
// file; gives --write-config's option, its file read into `write_to`.
CLI::Option* add_config_options(CLI::App& app, const std::optional<std::filesystem::path>& usual,
                                config_reader& reader, std::string& write_to) {
  app.set_config("--config", usual ? usual->string() : "",
                 usual
                     ? format(tr("Read the settings from this file (default: %s)"), usual->c_str())
                     : std::string(tr("Read the settings from this file (by default none: "
                                      "neither $XDG_CONFIG_HOME nor $HOME is set)")),
                 false)
      ->option_text(tr("FILE"))  // the default is in the description
      ->transform([&app, &reader](
                      const std::string& file) { return config_file_to_read(app, reader, file); },
                  "");
  const std::string no_config_help = tr("Read no configuration file");
  app.add_flag("--no-config", no_config_help)->configurable(false);
  return app
      .add_option("--write-config", write_to,
                  tr("Write the settings given as a configuration file, FILE or the usual one, "
                     "which must not be there yet, and end"))
      ->expected(0, 1)
      ->type_name(tr("[FILE]"))
      ->configurable(false);
}

// Every option of torma, each read into `read`, the configuration file by
// `reader`; gives --write-config's option, its file read into `write_to`.
CLI::Option* add_every_option(CLI::App& app, read_options& read,
                              const std::optional<std::filesystem::path>& usual,
                              const std::shared_ptr<config_reader>& reader, std::string& write_to) {
  app.set_version_flag("--version", std::string("torma ") + version,
                       tr("Display program version information and exit"));
  app.footer(help_footer());
  add_run_options(app, read);
  app.config_formatter(reader);
  CLI::Option* write_config = add_config_options(app, usual, *reader, write_to);
  translate_help(app);
  check_switch_values(app);
  return write_config;
}

// CLI11 reads argv, then the configuration file for the options argv does
// not give. What to show and the exit status when that ends the run (help,
// the version, a fault); none when the run goes on.
std::optional<parsed_command_line> parse_or_end(CLI::App& app, int argc, const char* const* argv,
                                                const config_reader& reader) {
  const std::string_view last_word = argc > 1 ? argv[argc - 1] : "";
  app.failure_message([&reader, last_word](const CLI::App* parsed, const CLI::Error& error) {
    return failure_words(*parsed, error, reader, last_word);
  });
  // Last word first, as CLI11 takes them: what is left says which word it
  // was reading when it threw.
  std::vector<std::string> words;
  for (int i = argc - 1; i > 0; --i) words.emplace_back(argv[i]);
  try {
    app.parse(words);
  } catch (const std::out_of_range&) {
    // CLI11 reads the value of a --no- switch as a number where it can, and
    // throws past its own errors for one too long: refused as any value
    // that is no true or false.
    const std::string word = argv[argc - 1 - static_cast<int>(words.size())];
    const std::size_t equals = std::min(word.find('='), word.size());
    return refused(format(tr("%s: expected true or false, not %s"), word.substr(0, equals).c_str(),
                          host::quoted(word.substr(std::min(equals + 1, word.size()))).c_str()),
                   true);
  } catch (const CLI::ParseError& error) {
    // Help and the version on standard output, with status 0; every
    // fault in torma's words from failure_words.
    std::ostringstream out, err;
    parsed_command_line result;
    result.exit_status = app.exit(error, out, err) == 0 ? exit_status::ok : exit_status::error;
    result.message = out.str() + err.str();
    return result;
  }
  return std::nullopt;
}

}  // namespace

// The settings given (by the command line and the file read), as a
// configuration file that reads back to the same settings; every other
// setting a comment.
std::string config_settings_text(const CLI::App& app) {
  std::string text =
      tr("# torma's settings: each line is a long option of the command line without its\n"
         "# dashes, as NAME = VALUE (true or false for a switch). The command line overrides\n"
         "# them; --no-config leaves this file unread. Lines starting with # are comments:\n"
         "# without one of its own a setting keeps torma's default. A setting given twice\n"
         "# counts as its last line says.\n");
  for (const CLI::Option* option : app.get_options()) {
    if (never_a_setting(*option)) continue;
    const std::string key = option->get_lnames().front();
    text += "\n# " + option->get_description() + "\n";
    const std::vector<std::string>& results = option->results();
    if (option->count() == 0 || results.empty()) {
      text += "# " + key + " =\n";
    } else if (option->get_expected_min() == 0) {
      text += key + " = " + (option->as<bool>() ? "true" : "false") + "\n";
    } else {
      std::string value;
      for (const std::string& result : results) value += (value.empty() ? "" : " ") + result;
      text += key + " = " + written_config_value(value) + "\n";
    }
  }
  return text;
}

parsed_command_line parse_command_line(int argc, const char* const* argv,
                                       const std::optional<std::filesystem::path>& config_file) {
  CLI::App app{tr("torma: the pond game of the DOS original, on a modelled PC"), "torma"};
  read_options read;
  const auto reader = std::make_shared<config_reader>(app);
  std::string write_config_to;
  CLI::Option* write_config = add_every_option(app, read, config_file, reader, write_config_to);
  if (auto failure = parse_or_end(app, argc, argv, *reader)) return std::move(*failure);
  parsed_command_line result;
  result.config_read = reader->file_read();
  if (write_config->count() > 0) {
    if (write_config_to.empty() && !config_file) {
      return refused(tr("--write-config: there is no place for the configuration file (neither "
                        "$XDG_CONFIG_HOME nor $HOME is set); name one with --write-config FILE"),
                     true);
    }
    result.write_config =
        write_config_to.empty() ? *config_file : std::filesystem::path(write_config_to);
    result.config_text = config_settings_text(app);
  }
  options o = settled_options(std::move(read));
  if (const std::optional<std::string> refusing = refusal(o)) {
    return refused(*refusing, false);
  }
  result.run = std::move(o);
  return result;
}

}  // namespace host
