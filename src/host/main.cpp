// torma: the launcher. Reads the command line and runs the game headless or
// in a window.
#include <cstdio>
#include <filesystem>

#include "host/exit_status.h"
#include "host/game_run.h"
#include "host/options.h"
#include "host/window/play_in_window.h"

int main(int argc, char** argv) {
  const host::parsed_command_line command = host::parse_command_line(argc, argv);
  if (!command.run) {
    std::fputs(command.message.c_str(),
               command.exit_status == host::exit_status::ok ? stdout : stderr);
    return command.exit_status;
  }
  host::options options = *command.run;
  std::error_code ignored;
  if (!std::filesystem::is_directory(options.data_directory, ignored)) {
    options.data_directory = ".";
  }
  if (options.headless) {
    if (options.record_file) {
      std::fputs("torma: --record records the keys typed in the window; run without --headless\n",
                 stderr);
      return host::exit_status::error;
    }
    return host::run_game(options, {}, nullptr, false);
  }
  return host::window::play_in_window(options, stderr);
}
