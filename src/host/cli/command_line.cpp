// Reads the command line with CLI11; the values go through the setting
// parsers and the rules of host/cli/options.h, which the web page shares.
#include "host/cli/command_line.h"

#include <CLI/CLI.hpp>
#include <sstream>

#include "host/cli/build_config.h"
#include "host/cli/data_search.h"
#include "host/cli/exit_status.h"
#include "host/script/setting_values.h"
#include "host/words/help_words.h"

namespace host {

namespace {

// An option whose text is read by one of the setting value parsers, which
// the script's setting lines share.
template <typename T, typename Target>
CLI::Option* add_value_option(CLI::App& app, const std::string& name, Target& target,
                              parsed_value<T> (*parse)(std::string_view),
                              const std::string& description) {
  return app.add_option_function<std::string>(
      name,
      [name, &target, parse](const std::string& text) {
        parsed_value<T> parsed = parse(text);
        if (!parsed.value) {
          throw CLI::ValidationError(name, parsed.error);
        }
        target = std::move(*parsed.value);
      },
      description);
}

}  // namespace

parsed_command_line parse_command_line(int argc, const char* const* argv) {
  CLI::App app{"torma: the pond game of the DOS original, on a modelled PC", "torma"};
  app.set_version_flag("--version", std::string("torma ") + version);
  app.footer(
      "Without --headless the game plays in a window. Its keys (the arrows, Esc; any key ends\n"
      "the title) go to the modelled PC, and a gamepad's d-pad or left stick, A, Start and Back\n"
      "act as the arrows, Space and Esc; Alt+Enter toggles full screen, F12 saves the picture\n"
      "as torma-NNNN.png (in --screenshot-dir). Pause (Break) or F9 pauses and goes on; the\n"
      "window pauses too while out of focus or minimised. Watching a --script in the window:\n"
      "Right or . plays one pass while paused, Left or , goes back ten passes, Home to the\n"
      "start, + (=) and - play faster and slower. A script's lines # start-time, # speed and\n"
      "# max-passes (as a --record recording writes them) apply unless the command line gives\n"
      "them.\n\n" +
      std::string(data_search_help) +
      "\nExit status: 0 after the report, --max-passes, --help or --version; 1 when the data\n"
      "files cannot be found or one cannot be opened; 2 for a bad command line, a script that\n"
      "cannot be read, is malformed or runs out at the title, two outputs on one file, a file\n"
      "that cannot be written, or no display; 129 after SIGHUP or the display going away, 130\n"
      "after Ctrl+C, 141 after SIGPIPE, 143 after SIGTERM. A run that fails leaves the files it\n"
      "would write as they were; one that a signal stops keeps what it wrote.\n");
  options o;
  std::string console = "utf8";

  app.add_flag("--headless", o.headless, "Run without a window, driven by a script");
  app.add_option("--script", o.script_file, "Key events to play: lines of PASS KEY ACTION")
      ->type_name("FILE");
  app.add_option("--trace", o.trace_file, "Write the state after every pass as JSON Lines")
      ->type_name("FILE");
  capture_list captures;
  add_value_option(app, "--capture", captures, parse_capture_list,
                   "Passes whose pictures to save, as 0,1,250; start and end: the text screens")
      ->type_name("LIST");
  app.add_option("--capture-dir", o.capture_directory, "Where to save captured pictures")
      ->type_name("DIR");
  app.add_option("--gif", o.gif_file, "Write the pictures shown as an animated GIF")
      ->type_name("FILE");
  add_value_option(app, "--start-time", o.start_seconds, parse_time_of_day,
                   "Time of day at start, HH:MM:SS")
      ->type_name("HH:MM:SS");
  app.add_option("--data", o.data_directory, "Directory holding the data files (see below)")
      ->check(CLI::ExistingDirectory.description(""))
      ->type_name("DIR");
  app.add_option("--console", console, "How to show the game's text: utf8 or cp866")
      ->check(CLI::IsMember({"utf8", "cp866"}).description(""))
      ->type_name("utf8|cp866");
  add_value_option(app, "--max-passes", o.max_passes, parse_pass_count,
                   "Stop after this many passes, with no report")
      ->type_name("N");
  add_value_option(app, "--speed", o.speed, parse_speed,
                   "Speed of the modelled machine (1: about 10 passes a second)")
      ->type_name("X");
  app.add_flag("--timedemo", o.timedemo,
               "Time the run, unpaced: passes and real and virtual seconds after the report");
  app.add_option("--record", o.record_file, "Record the session's keys as a script")
      ->type_name("FILE");
  app.add_option("--scale", o.scale, "Window size as a multiple of 320x240, 1 to 16")
      ->check(CLI::Range(1, 16).description(""))
      ->type_name("N");
  app.add_flag("--fullscreen", o.fullscreen, "Start in full screen");
  app.add_flag("--turbo", o.turbo, "Run as fast as the host can, unpaced");
  app.add_flag("--integer-scale", o.integer_scale,
               "Show the picture only at whole multiples of its pixels, with black borders");
  std::string filter = "sharp";
  app.add_option("--filter", filter,
                 "How pixels are scaled: sharp (whole multiples, then smoothed; the default), "
                 "nearest or linear")
      ->check(CLI::IsMember({"nearest", "sharp", "linear"}).description(""))
      ->type_name("nearest|sharp|linear");
  bool no_auto_pause = false;
  app.add_flag("--no-auto-pause", no_auto_pause,
               "Play on while the window is out of focus or minimised");
  for (const input::bindable_key& bindable : input::bindable_keys) {
    const std::string name = std::string("--key-") + bindable.name;
    app.add_option_function<std::string>(
           name,
           [name, &o, key = bindable.key](const std::string& text) {
             const std::string error = o.keys.bind(key, text);
             if (!error.empty()) {
               throw CLI::ValidationError(name, error);
             }
           },
           std::string("More keys or pad buttons for the PC's ") + bindable.description +
               ", as \"w keypad-8 pad-y\"")
        ->type_name("KEYS");
  }
  app.add_option("--screenshot-dir", o.screenshot_directory,
                 "Where F12 saves pictures (default: the current folder)")
      ->type_name("DIR");
  app.add_flag("--mute", o.mute, "Play without sound");
  app.add_option("--volume", o.volume, "Loudness of the speaker, 0 to 100 (default 100)")
      ->check(CLI::Range(0, 100).description(""))
      ->type_name("N");

  translate_help(app);

  parsed_command_line result;
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    std::ostringstream out, err;
    result.exit_status = app.exit(error, out, err) == 0 ? exit_status::ok : exit_status::error;
    result.message = out.str() + err.str();
    return result;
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
  o.turbo = o.turbo || o.timedemo;  // a timing run in the window goes unpaced too
  result.run = std::move(o);
  return result;
}

}  // namespace host
