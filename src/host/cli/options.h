// The command line of torma.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "host/input/key_bindings.h"
#include "host/output/console_writer.h"
#include "host/script/script.h"

namespace host {

// The speed of the machine when neither the command line nor the script
// gives one.
inline constexpr double standard_speed = 1.0;

// How the window scales each pixel: sharp blows it up by whole factors with
// nearest neighbour and does the rest with linear filtering.
enum class picture_filter { nearest, sharp, linear };

struct options {
  bool headless = false;
  std::optional<std::filesystem::path> script_file;
  std::optional<std::filesystem::path> trace_file;
  std::set<uint32_t> capture_passes;
  // The text screens: as the start-up leaves it for the first graphics mode
  // (start.png), and as the program leaves the screen (end.png).
  bool capture_start_screen = false;
  bool capture_end_screen = false;
  std::optional<std::filesystem::path> capture_directory;
  std::optional<std::filesystem::path> gif_file;
  std::optional<uint32_t> start_seconds;  // time of day at start, seconds since midnight
  std::filesystem::path data_directory;   // empty: search for it (host/data_search.h)
  console_encoding console = console_encoding::utf8;
  std::optional<uint32_t> max_passes;
  std::optional<double> speed;  // unset: the script's, else standard_speed
  // After the report, one line of the run's passes and its real and virtual
  // seconds; unpaced.
  bool timedemo = false;
  // Window frontend
  std::optional<std::filesystem::path> record_file;
  int scale = 0;  // 0: fit the screen
  bool fullscreen = false;
  bool turbo = false;
  bool integer_scale = false;  // the picture only at whole multiples
  picture_filter filter = picture_filter::sharp;
  bool auto_pause = true;  // pause while the window has no focus or is minimised
  input::key_bindings keys;
  std::filesystem::path screenshot_directory = ".";
  bool mute = false;
  int volume = 100;  // percent of the speaker's full loudness
};

// The result of reading the command line: options to run with, or an exit
// status (exit_status::ok after --help or --version, exit_status::error for a
// bad command line) with the text to show.
struct parsed_command_line {
  std::optional<options> run;
  int exit_status = 0;
  std::string message;
};

parsed_command_line parse_command_line(int argc, const char* const* argv);

// `--capture`'s list, as "start,0,250,end": passes, and the words start and
// end for the text screens. False, leaving `o` as it was, if it is not one.
bool parse_capture_list(std::string_view text, options& o);

// The options with the script's settings taken where the command line gave
// none.
options with_script_settings(options run, const script_settings& carried);

}  // namespace host
