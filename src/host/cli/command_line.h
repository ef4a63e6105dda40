// torma's command line, read with CLI11 into options (host/settings/options.h).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "host/settings/options.h"

namespace host {

// The result of reading the command line: options to run with, or an exit
// status (exit_status::ok after --help or --version, exit_status::error for a
// bad command line) with the text to show.
struct parsed_command_line {
  std::optional<options> run;
  int exit_status = 0;
  std::string message;
  // --write-config: where to write the settings, and their text.
  std::optional<std::filesystem::path> write_config;
  std::string config_text;
  // The configuration file the settings were read from, an input of the run.
  std::optional<std::filesystem::path> config_read;
};

// Reads the command line, and the settings of `config_file` (if given and
// there, unless --no-config; --config FILE names another) for the options
// the command line does not give.
parsed_command_line parse_command_line(
    int argc, const char* const* argv,
    const std::optional<std::filesystem::path>& config_file = std::nullopt);

}  // namespace host
