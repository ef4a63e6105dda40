// Reads the command line with CLI11; the values go through the setting
// parsers and the rules of host/cli/options.h, which the web page shares.
#include "host/cli/command_line.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "host/cli/build_config.h"
#include "host/cli/config_file.h"
#include "host/cli/data_search.h"
#include "host/cli/exit_status.h"
#include "host/output/quoted_name.h"
#include "host/script/quoted_text.h"
#include "host/script/setting_values.h"
#include "host/words/help_words.h"
#include "host/words/words.h"

namespace host {

namespace {

// CLI11 cuts a value at its first `#`, even one in quotes: the comments are
// cut here instead, outside quotes only, and CLI11 is left none to cut.
class config_reader : public CLI::ConfigTOML {
 public:
  config_reader() { comment('\0'); }
  std::vector<CLI::ConfigItem> from_config(std::istream& input) const override {
    std::ostringstream text;
    text << input.rdbuf();
    std::istringstream cleaned(without_comments(text.str()));
    return CLI::ConfigTOML::from_config(cleaned);
  }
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
          throw CLI::ValidationError(name, parsed.error);
        }
        target = std::move(*parsed.value);
      },
      description);
}

// A folder that --data can name.
parsed_value<std::filesystem::path> parse_data_folder(std::string_view text) {
  std::error_code error;
  const std::filesystem::path folder(text);
  const auto status = std::filesystem::status(folder, error);
  if (std::filesystem::is_directory(status)) {
    return {folder, {}};
  }
  return {std::nullopt,
          format(tr("cannot use %s: %s"), quoted_name(folder).c_str(),
                 std::filesystem::exists(status) ? tr("not a folder") : tr("no such folder"))};
}

// Where argv gives an option (as --name VALUE or --name=VALUE): the value,
// or "" for a flag; none if it is not there.
std::optional<std::string> given(int argc, const char* const* argv, std::string_view name) {
  std::optional<std::string> found;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--") break;
    if (word == name) {
      found = i + 1 < argc ? argv[i + 1] : "";
    } else if (word.starts_with(name) && word.size() > name.size() && word[name.size()] == '=') {
      found = std::string(word.substr(name.size() + 1));
    }
  }
  return found;
}

// The option a message of CLI11's is about: the "--name" it starts with, or
// names after "Could not convert: ".
std::string option_named_in(const std::string& what) {
  std::string_view text = what;
  if (text.starts_with("Could not convert: ")) text.remove_prefix(19);
  const std::size_t end = text.find_first_of(": =");
  return std::string(text.substr(0, end));
}

// CLI11's value after " = " in a message that has one.
std::string value_in(const std::string& what) {
  const std::size_t at = what.find(" = ");
  return at == std::string::npos ? std::string() : what.substr(at + 3);
}

// What went wrong, in torma's own words: `option` is the option's name
// with its dashes, `what` the wording of the value (or "").
std::string reworded(const CLI::ParseError& error) {
  const std::string what = error.what();
  const std::string name = error.get_name();
  if (name == "ValidationError") {
    return what;  // torma's own: every value goes through torma's parsers
  }
  const std::string option = option_named_in(what);
  if (name == "ConversionError") {
    return format(tr("%s: expected true or false, not %s"), option.c_str(),
                  host::quoted(value_in(what)).c_str());
  }
  if (name == "ArgumentMismatch") {
    return what.find("missing") != std::string::npos
               ? format(tr("%s: expected a value"), option.c_str())
               : format(tr("%s: expected one value"), option.c_str());
  }
  if (name == "FileError") {
    return format(tr("--config: cannot read %s"),
                  host::quoted(what.substr(0, what.find(" was not"))).c_str());
  }
  if (name == "ConfigError") {
    return format(tr("the configuration file: %s"), what.c_str());
  }
  // None other is reachable with torma's options; said in a way of torma's.
  return format(tr("cannot read the command line: %s"), what.c_str());
}

}  // namespace

std::string config_settings_text(const CLI::App& app) {
  std::string text =
      tr("# torma's settings: each line is a long option of the command line without its\n"
         "# dashes, as NAME = VALUE (true or false for a switch). The command line overrides\n"
         "# them; --no-config leaves this file unread. Lines starting with # are comments:\n"
         "# without one of its own a setting keeps torma's default.\n");
  for (const CLI::Option* option : app.get_options()) {
    const std::string name = option->get_name(false, true);
    if (!option->get_configurable() || !name.starts_with("--") || name == "--help" ||
        name == "--version" || name == "--write-config" || name == "--no-config") {
      continue;
    }
    const std::string key = name.substr(2);
    text += "\n# " + option->get_description() + "\n";
    const std::vector<std::string>& results = option->results();
    if (option->count() == 0 || results.empty()) {
      text += "# " + key + " =\n";
      continue;
    }
    std::string value;
    for (const std::string& result : results) value += (value.empty() ? "" : " ") + result;
    if (option->get_expected_min() == 0) {
      value = value == "0" || value == "false" ? "false" : "true";
      text += key + " = " + value + "\n";
    } else {
      text += key + " = \"" + value + "\"\n";
    }
  }
  return text;
}

parsed_command_line parse_command_line(int argc, const char* const* argv,
                                       const std::optional<std::filesystem::path>& config_file) {
  CLI::App app{tr("torma: the pond game of the DOS original, on a modelled PC"), "torma"};
  app.set_version_flag("--version", std::string("torma ") + version,
                       tr("Display program version information and exit"));
  app.footer(
      std::string(tr(
          "Without --headless the game plays in a window. Its keys (the arrows, Esc; any key ends\n"
          "the title) go to the modelled PC, and a gamepad's d-pad or left stick, A, Start and "
          "Back\n"
          "act as the arrows, Space and Esc; Alt+Enter toggles full screen, F12 saves the picture\n"
          "as torma-NNNN.png (in --screenshot-dir). Pause (Break) or F9 pauses and goes on; the\n"
          "window pauses too while out of focus or minimised. Watching a --script in the window:\n"
          "Right or . plays one pass while paused, Left or , goes back ten passes, Home to the\n"
          "start, + (=) and - play faster and slower. A script's lines # start-time, # speed and\n"
          "# max-passes (as a --record recording writes them) apply unless the command line gives\n"
          "them.\n")) +
      "\n" +
      tr("Settings: $XDG_CONFIG_HOME/torma/torma.conf (~/.config/torma/torma.conf), or --config\n"
         "FILE, holds lines NAME = VALUE with the long options as names (scale = 3, fullscreen =\n"
         "true, key-up = w); the command line overrides them. --write-config writes one.\n") +
      "\n" + tr(data_search_help) + "\n" +
      tr("Exit status: 0 after the report, --max-passes, --help or --version; 1 when the data\n"
         "files cannot be found or one cannot be opened; 2 for a bad command line, a script that\n"
         "cannot be read, is malformed or runs out at the title, two outputs on one file, a file\n"
         "that cannot be written, or no display; 129 after SIGHUP or the display going away, 130\n"
         "after Ctrl+C, 141 after SIGPIPE, 143 after SIGTERM. A run that fails leaves the files "
         "it\n"
         "would write as they were; one that a signal stops keeps what it wrote.\n"));
  options o;
  std::string console = "utf8";

  app.add_flag("--headless", o.headless, tr("Run without a window, driven by a script"));
  app.add_option("--script", o.script_file, tr("Key events to play: lines of PASS KEY ACTION"))
      ->type_name(tr("FILE"));
  app.add_option("--trace", o.trace_file, tr("Write the state after every pass as JSON Lines"))
      ->type_name(tr("FILE"));
  capture_list captures;
  add_value_option(app, "--capture", captures, parse_capture_list,
                   tr("Passes whose pictures to save, as 0,1,250; start and end: the text screens"))
      ->type_name(tr("LIST"));
  app.add_option("--capture-dir", o.capture_directory, tr("Where to save captured pictures"))
      ->type_name(tr("DIR"));
  app.add_option("--gif", o.gif_file, tr("Write the pictures shown as an animated GIF"))
      ->type_name(tr("FILE"));
  add_value_option(app, "--start-time", o.start_seconds, parse_time_of_day,
                   tr("Time of day at start, HH:MM:SS"))
      ->type_name(tr("HH:MM:SS"));
  add_value_option(app, "--data", o.data_directory, parse_data_folder,
                   tr("Directory holding the data files (see below)"))
      ->type_name(tr("DIR"));
  add_value_option(
      app, "--console", console,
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
  app.add_flag("--timedemo", o.timedemo,
               tr("Time the run, unpaced: passes and real and virtual seconds after the report"));
  app.add_option("--record", o.record_file, tr("Record the session's keys as a script"))
      ->type_name(tr("FILE"));
  add_value_option(
      app, "--scale", o.scale,
      [](std::string_view text) { return parse_whole_number(text, 1, 16); },
      tr("Window size as a multiple of 320x240, 1 to 16"))
      ->type_name(tr("N"));
  app.add_flag("--fullscreen", o.fullscreen, tr("Start in full screen"));
  app.add_flag("--turbo", o.turbo, tr("Run as fast as the host can, unpaced"));
  app.add_flag("--integer-scale", o.integer_scale,
               tr("Show the picture only at whole multiples of its pixels, with black borders"));
  std::string filter = "sharp";
  add_value_option(
      app, "--filter", filter,
      [](std::string_view text) {
        return parse_choice(text, {"sharp", "nearest", "linear"});
      },
      tr("How pixels are scaled: sharp (whole multiples, then smoothed; the default), nearest or "
         "linear"))
      ->type_name("sharp|nearest|linear");
  bool no_auto_pause = false;
  app.add_flag("--no-auto-pause", no_auto_pause,
               tr("Play on while the window is out of focus or minimised"));
  for (const input::bindable_key& bindable : input::bindable_keys) {
    const std::string name = std::string("--key-") + bindable.name;
    app.add_option_function<std::vector<std::string>>(
           name,
           [name, &o, key = bindable.key](const std::vector<std::string>& names) {
             std::string text;
             for (const std::string& n : names) text += n + " ";
             const std::string error = o.keys.bind(key, text);
             if (!error.empty()) {
               throw CLI::ValidationError(name, error);
             }
           },
           tr(bindable.help))
        ->type_name(tr("KEYS"));
  }
  app.add_option("--screenshot-dir", o.screenshot_directory,
                 tr("Where F12 saves pictures (default: the current folder)"))
      ->type_name(tr("DIR"));
  app.add_flag("--mute", o.mute, tr("Play without sound"));
  add_value_option(
      app, "--volume", o.volume,
      [](std::string_view text) { return parse_whole_number(text, 0, 100); },
      tr("Loudness of the speaker, 0 to 100 (default 100)"))
      ->type_name(tr("N"));
  bool no_keep_runs = false;
  app.add_flag("--no-keep-runs", no_keep_runs,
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
  // The configuration file: CLI11 reads it, after the command line, for the
  // options the command line does not give.
  const bool no_config = given(argc, argv, "--no-config").has_value();
  app.config_formatter(std::make_shared<config_reader>());
  app.set_config("--config", no_config || !config_file ? "" : config_file->string(),
                 tr("Read the settings from this file (default: see below)"), false)
      ->type_name(tr("FILE"));
  bool no_config_flag = false;  // read from argv above: it decides what CLI11 reads
  app.add_flag("--no-config", no_config_flag, tr("Read no configuration file"))
      ->configurable(false);
  std::string write_config_to;
  CLI::Option* write_config =
      app.add_option("--write-config", write_config_to,
                     tr("Write the settings given as a configuration file, FILE or the usual one, "
                        "which must not be there yet, and end"))
          ->expected(0, 1)
          ->type_name(tr("[FILE]"))
          ->configurable(false);
  app.allow_extras(true);
  app.allow_config_extras(CLI::config_extras_mode::capture);
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

  translate_help(app);

  parsed_command_line result;
  const std::optional<std::string> config_given = given(argc, argv, "--config");
  const std::optional<std::filesystem::path> config_read =
      config_given ? std::optional<std::filesystem::path>(*config_given)
      : no_config  ? std::nullopt
                   : config_file;
  result.config_read = config_read;
  const auto refuse = [&](const std::string& message, bool from_command_line) {
    result.exit_status = exit_status::error;
    result.message = message + "\n";
    if (from_command_line) {
      result.message += std::string(tr("Run with --help for more information.")) + "\n";
    }
    return result;
  };
  // A message about a key of the configuration file names the file and the
  // line it stands on.
  const auto from_config = [&](const std::string& key, const std::string& message) {
    std::string where = config_read->string();
    std::ifstream in(*config_read);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (const std::size_t line = config_line_of(text, key)) {
      where += ":" + std::to_string(line);
    }
    return refuse(where + ": " + message, false);
  };
  if (no_config && config_given) {
    return refuse(tr("--no-config: cannot go with --config"), true);
  }
  if (config_given) {
    if (std::FILE* readable = std::fopen(config_given->c_str(), "r")) {
      std::fclose(readable);
    } else {
      return refuse(
          format(tr("--config: cannot read %s: %s"),
                 quoted_name(std::filesystem::path(*config_given)).c_str(), std::strerror(errno)),
          true);
    }
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const std::string kind = error.get_name();
    if (kind == "CallForHelp" || kind == "CallForAllHelp" || kind == "CallForVersion") {
      std::ostringstream out, err;
      result.exit_status = app.exit(error, out, err) == 0 ? exit_status::ok : exit_status::error;
      result.message = out.str() + err.str();
      return result;
    }
    const std::string option = option_named_in(error.what());
    if (config_read && kind == "ConfigError" && !option.starts_with("-")) {
      return from_config(option,
                         format(tr("%s: cannot be set in the configuration file"), option.c_str()));
    }
    if (config_read && option.starts_with("--") && option != "--config" &&
        !given(argc, argv, option)) {
      // The value came from the configuration file.
      std::string message = reworded(error);
      return from_config(option.substr(2),
                         message.substr(option.size() + 2).insert(0, option.substr(2) + ": "));
    }
    return refuse(reworded(error), true);
  }
  for (const std::string& extra : app.remaining()) {
    if (extra.starts_with("-")) {
      const std::string option = extra.substr(0, extra.find('='));
      if (given(argc, argv, option)) {
        return refuse(format(tr("%s: no such option"), option.c_str()), true);
      }
    }
    bool on_command_line = false;
    for (int i = 1; i < argc; ++i) on_command_line = on_command_line || extra == argv[i];
    if (on_command_line) {
      return refuse(format(tr("expected options only, not %s"), host::quoted(extra).c_str()), true);
    }
    return from_config(extra, format(tr("no such setting: %s"), host::quoted(extra).c_str()));
  }
  if (config_read) {
    // CLI11 passes over sections, which torma has none of.
    std::ifstream in(*config_read);
    std::size_t number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      const std::size_t start = line.find_first_not_of(" \t");
      if (start != std::string::npos && line[start] == '[') {
        return refuse(format(tr("%s:%zu: torma's settings have no sections: %s"),
                             config_read->c_str(), number, host::quoted(line).c_str()),
                      false);
      }
    }
  }
  if (write_config->count() > 0) {
    if (write_config_to.empty() && !config_file) {
      return refuse(tr("--write-config: there is no place for the configuration file (neither "
                       "$XDG_CONFIG_HOME nor $HOME is set); name one with --write-config FILE"),
                    true);
    }
    result.write_config =
        write_config_to.empty() ? *config_file : std::filesystem::path(write_config_to);
    result.config_text = config_settings_text(app);
  }
  take_capture_list(o, std::move(captures));
  if (const std::optional<std::string> refused = refusal(o)) {
    result.exit_status = exit_status::error;
    result.message = *refused + "\n";
    return result;
  }
  o.console = console == "cp866" ? console_encoding::cp866 : console_encoding::utf8;
  o.filter = filter == "nearest"  ? picture_filter::nearest
             : filter == "linear" ? picture_filter::linear
                                  : picture_filter::sharp;
  o.auto_pause = !no_auto_pause;
  o.keep_runs = !no_keep_runs;
  o.turbo = o.turbo || o.timedemo;  // a timing run in the window goes unpaced too
  result.run = std::move(o);
  return result;
}

}  // namespace host
