// torma: the launcher. Reads the command line and runs the game headless or
// in a window.
#include <cstdio>
#include <filesystem>

#include "host/game_run.h"
#include "host/options.h"

int main(int argc, char** argv) {
  const host::parsed_command_line command = host::parse_command_line(argc, argv);
  if (!command.run) {
    std::fputs(command.message.c_str(), command.exit_status == 0 ? stdout : stderr);
    return command.exit_status;
  }
  host::options options = *command.run;
  std::error_code ignored;
  if (!std::filesystem::is_directory(options.data_directory, ignored)) {
    options.data_directory = ".";
  }
  if (!options.headless) {
    std::fputs("torma: the window is not available in this build; run with --headless\n", stderr);
    return 2;
  }
  return host::run_game(options, {}, nullptr, false);
}
