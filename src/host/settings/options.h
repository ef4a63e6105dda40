// What a run of torma is asked to do, and which of those requests go
// together. Nothing here reads a command line (host/cli/command_line.h
// does), so the web page, which has none, shares it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/keys/key_bindings.h"
#include "host/output/console_writer.h"
#include "host/script/script.h"
#include "host/script/setting_values.h"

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
  // Kept runs: every game played in the window is kept (host/run/kept_runs.h).
  bool keep_runs = true;
  // Instead of playing: verify recordings, list the kept runs, or give a
  // kept run's link to the web page at `page_address`.
  std::vector<std::filesystem::path> verify_files;
  bool list_runs = false;
  std::optional<std::string> share_run;
  std::string page_address = "http://127.0.0.1:8080/";
};

// What the options cannot do together, decided here for the command line,
// the window and the web page alike: the message that refuses them, or
// nothing when they go together.
std::optional<std::string> refusal(const options& o);

// `--capture`'s list taken into the options.
void take_capture_list(options& o, capture_list list);

// The options with the script's settings taken where the command line gave
// none.
options with_script_settings(options run, const script_settings& carried);

}  // namespace host
