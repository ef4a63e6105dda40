// The command line of torma.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/console_writer.h"

namespace host {

struct options {
  bool headless = false;
  std::optional<std::filesystem::path> script_file;
  std::optional<std::filesystem::path> trace_file;
  std::set<uint32_t> capture_passes;
  std::optional<std::filesystem::path> capture_directory;
  std::optional<uint32_t> start_seconds;  // time of day at start, seconds since midnight
  std::filesystem::path data_directory;
  console_encoding console = console_encoding::utf8;
  std::optional<uint32_t> max_passes;
  double speed = 1.0;
  // Window frontend
  std::optional<std::filesystem::path> record_file;
  int scale = 0;  // 0: fit the screen
  bool fullscreen = false;
  bool turbo = false;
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

// Machine settings that a script may carry in comment lines of its own, as
// recordings do: `# start-time HH:MM:SS`, `# speed X`, `# max-passes N`. A
// run with the script takes them unless its command line says otherwise.
struct script_settings {
  std::optional<uint32_t> start_seconds;
  std::optional<double> speed;
  std::optional<uint32_t> max_passes;
};
script_settings read_script_settings(const std::string& text);

// "HH:MM:SS" as seconds since midnight.
std::optional<uint32_t> parse_time_of_day(const std::string& text);
// "0,1,250" as a set of passes.
std::optional<std::set<uint32_t>> parse_pass_list(const std::string& text);

}  // namespace host
