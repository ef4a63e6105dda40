/*
 * Turns argv into options in two stages. CLI11 fills the fields bound to it, while the capture
 * list, start time and console name arrive as plain strings; these are then converted and checked
 * here, and gaps are filled from the script's comment lines. A refusal returns early with a
 * message and no options, as help and version do, so the caller has to test for options first.
 */
#include "host/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "host/build_config.h"
#include "host/exit_status.h"
#include "host/number_text.h"

namespace host {

std::optional<uint32_t> parse_time_of_day(const std::string& text) {
  unsigned hours = 0, minutes = 0, seconds = 0;
  char end = 0;
  // The %c is there to fail: a count of 3 means nothing follows the seconds. As %2u also takes one
  // digit and skips blanks, "1:02: 03" scans as three numbers, but has no colon at index 2.
  if (text.size() != 8 ||
      std::sscanf(text.c_str(), "%2u:%2u:%2u%c", &hours, &minutes, &seconds, &end) != 3 ||
      text[2] != ':' || text[5] != ':' || hours > 23 || minutes > 59 || seconds > 59) {
    return std::nullopt;
  }
  // 01:02:03 gives 3600 + 120 + 3 = 3723; the largest result is 86399.
  return hours * 3600 + minutes * 60 + seconds;
}

std::optional<std::set<uint32_t>> parse_pass_list(const std::string& text) {
  std::set<uint32_t> passes;
  std::size_t start = 0;
  // With <= an empty last item is still looked at, so "0,1," and an empty text are refused. After
  // a last item without a comma, start is size + 1 and the loop ends.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    uint32_t pass = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + comma;
    const auto [end, error] = std::from_chars(first, last, pass);
    // The number has to fill the whole item: "1x" stops short of last, and a value beyond 32 bits
    // sets error.
    if (first == last || error != std::errc() || end != last) {
      return std::nullopt;
    }
    passes.insert(pass);
    start = comma + 1;
  }
  return passes;
}

script_settings read_script_settings(const std::string& text) {
  script_settings settings;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // The script is read in binary, so CR LF files keep their CR here; with it a start time would
    // be nine characters long and be refused.
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    const auto value_of = [&line](const std::string& key) -> std::optional<std::string> {
      // The space after the key keeps a longer word, such as "speedy", from matching "speed".
      const std::string prefix = "# " + key + " ";
      if (line.starts_with(prefix)) {
        return line.substr(prefix.size());
      }
      return std::nullopt;
    };
    if (const auto time = value_of("start-time")) {
      settings.start_seconds = parse_time_of_day(*time);
    } else if (const auto speed = value_of("speed")) {
      // NaN already fails the test above zero; isfinite is for infinity. A value that fails is
      // passed over without a message.
      if (const auto value = read_number(*speed); value && *value > 0 && std::isfinite(*value)) {
        settings.speed = *value;
      }
    } else if (const auto passes = value_of("max-passes")) {
      uint32_t value = 0;
      const auto [end, error] =
          std::from_chars(passes->data(), passes->data() + passes->size(), value);
      if (error == std::errc() && end == passes->data() + passes->size()) {
        settings.max_passes = value;
      }
    }
  }
  return settings;
}

parsed_command_line parse_command_line(int argc, const char* const* argv) {
  CLI::App app{"torma: the pond game of the DOS original, on a modelled PC", "torma"};
  app.set_version_flag("--version", std::string("torma ") + version);
  app.footer(
      "Without --headless the game plays in a window. Its keys (the arrows, Esc; any key ends\n"
      "the title) go to the modelled PC; Alt+Enter toggles full screen, F12 saves the picture\n"
      "as torma-NNNN.png. A script's lines # start-time, # speed and # max-passes (as a\n"
      "--record recording writes them) apply unless the command line gives them.\n");
  // CLI11 keeps references to these variables and writes to them during parse; an option that is
  // not given leaves its default as it stands.
  options o;
  o.data_directory = default_data_directory;
  std::string capture_list;
  std::string start_time;
  std::string console = "utf8";

  app.add_flag("--headless", o.headless, "Run without a window, driven by a script");
  app.add_option("--script", o.script_file, "Key events to play: lines of PASS KEY ACTION")
      ->check(CLI::ExistingFile);
  app.add_option("--trace", o.trace_file, "Write the state after every pass as JSON Lines");
  app.add_option("--capture", capture_list, "Passes whose pictures to save, as 0,1,250");
  app.add_option("--capture-dir", o.capture_directory, "Where to save captured pictures");
  app.add_option("--start-time", start_time, "Time of day at start, HH:MM:SS");
  app.add_option("--data", o.data_directory, "Directory holding the data files")
      ->check(CLI::ExistingDirectory);
  app.add_option("--console", console, "How to show the game's text: utf8 or cp866")
      ->check(CLI::IsMember({"utf8", "cp866"}));
  app.add_option("--max-passes", o.max_passes, "Stop after this many passes, with no report");
  app.add_option("--speed", o.speed, "Speed of the modelled machine (1: about 10 passes a second)")
      ->check(CLI::PositiveNumber);
  app.add_option("--record", o.record_file, "Record the session's keys as a script");
  app.add_option("--scale", o.scale, "Window size as a multiple of 320x240")
      ->check(CLI::Range(1, 16));
  app.add_flag("--fullscreen", o.fullscreen, "Start in full screen");
  app.add_flag("--turbo", o.turbo, "Run as fast as the host can, unpaced");

  parsed_command_line result;
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    std::ostringstream out, err;
    // Help and version also arrive as ParseError, with exit code 0. The library's other codes
    // become the one error status, and its text is caught in strings for the caller to print.
    result.exit_status = app.exit(error, out, err) == 0 ? exit_status::ok : exit_status::error;
    result.message = out.str() + err.str();
    return result;
  }
  if (!capture_list.empty()) {
    auto passes = parse_pass_list(capture_list);
    if (!passes) {
      result.exit_status = exit_status::error;
      result.message = "--capture: expected a list of passes such as 0,1,250\n";
      return result;
    }
    o.capture_passes = std::move(*passes);
  }
  if (!start_time.empty()) {
    o.start_seconds = parse_time_of_day(start_time);
    if (!o.start_seconds) {
      result.exit_status = exit_status::error;
      result.message = "--start-time: expected HH:MM:SS\n";
      return result;
    }
  }
  // Tested after the list is parsed, so a malformed list is reported first.
  if (!o.capture_passes.empty() && !o.capture_directory) {
    result.exit_status = exit_status::error;
    result.message = "--capture needs --capture-dir\n";
    return result;
  }
  if (o.script_file) {
    std::ifstream in(*o.script_file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const script_settings carried = read_script_settings(text.str());
    if (!o.start_seconds) {
      o.start_seconds = carried.start_seconds;
    }
    // Speed has a default of 1.0, so its value cannot show whether it was given. The count can:
    // --speed 1 wins over a script's speed of 2.
    if (app.count("--speed") == 0 && carried.speed) {
      o.speed = *carried.speed;
    }
    if (!o.max_passes) {
      o.max_passes = carried.max_passes;
    }
  }
  o.console = console == "cp866" ? console_encoding::cp866 : console_encoding::utf8;
  result.run = std::move(o);
  return result;
}

}  // namespace host
