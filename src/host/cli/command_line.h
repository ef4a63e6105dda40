// torma's command line, read with CLI11 into options (host/cli/options.h).
#pragma once

#include <optional>
#include <string>

#include "host/cli/options.h"

namespace host {

// The result of reading the command line: options to run with, or an exit
// status (exit_status::ok after --help or --version, exit_status::error for a
// bad command line) with the text to show.
struct parsed_command_line {
  std::optional<options> run;
  int exit_status = 0;
  std::string message;
};

parsed_command_line parse_command_line(int argc, const char* const* argv);

}  // namespace host
