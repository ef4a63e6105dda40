// torma: the launcher. Reads the command line and runs the game headless or
// in a window.
#include <cstdio>

#include "host/data_search.h"
#include "host/exit_status.h"
#include "host/game_run.h"
#include "host/options.h"
#include "host/window/play_in_window.h"

int main(int argc, char** argv) {
  const host::parsed_command_line command = host::parse_command_line(argc, argv);
  if (!command.run) {
    // Help goes to standard output; a refusal, the option library's too, is
    // one of torma's own messages.
    if (command.exit_status != host::exit_status::ok) {
      std::fputs("torma: ", stderr);
    }
    std::fputs(command.message.c_str(),
               command.exit_status == host::exit_status::ok ? stdout : stderr);
    return command.exit_status;
  }
  host::options options = *command.run;
  if (options.data_directory.empty()) {
    const host::data_search_result found =
        host::find_data_directory(host::this_process_data_search());
    if (!found.directory) {
      std::fputs(found.error.c_str(), stderr);
      return host::exit_status::data_file;
    }
    options.data_directory = *found.directory;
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
