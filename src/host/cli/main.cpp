// torma: the launcher. Reads the command line and runs the game headless or
// in a window.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "host/cli/command_line.h"
#include "host/cli/config_file.h"
#include "host/cli/run_commands.h"
#include "host/run/game_run.h"
#include "host/run/kept_runs.h"
#include "host/run/run_files.h"
#include "host/run/stop_signals.h"
#include "host/settings/data_search.h"
#include "host/settings/exit_status.h"
#include "host/window/play_in_window.h"
#include "host/words/quoted_name.h"
#include "host/words/start_words.h"
#include "host/words/words.h"

// Where the build writes this program, from its root (CMake says).
#ifndef TORMA_BUILD_ROOT_FROM_PROGRAM
#error "the build names the way from torma's folder to the build's root"
#endif

int main(int argc, char** argv) {
  host::start_words(TORMA_BUILD_ROOT_FROM_PROGRAM);
  const host::parsed_command_line command =
      host::parse_command_line(argc, argv, host::this_process_config_file());
  if (!command.run) {
    // Help goes to standard output; a refusal, the option library's too, is
    // one of torma's own messages.
    if (command.exit_status != host::exit_status::ok) {
      std::fputs("torma: ", stderr);
    }
    std::FILE* out = command.exit_status == host::exit_status::ok ? stdout : stderr;
    // A write that fails inside fputs (help longer than the buffer) leaves
    // only the stream's error mark: fflush then has nothing left to fail on.
    const bool written = std::fputs(command.message.c_str(), out) >= 0;
    if ((!written || std::fflush(out) != 0 || std::ferror(out)) && out == stdout) {
      std::fprintf(
          stderr, "torma: %s\n",
          host::format(host::tr("cannot write to standard output: %s"), std::strerror(errno))
              .c_str());
      return host::exit_status::error;
    }
    return command.exit_status;
  }
  if (command.write_config) {
    try {
      host::write_config_file(*command.write_config, command.config_text);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "torma: %s\n", error.what());
      return host::exit_status::error;
    }
    std::printf("%s\n", host::format(host::tr("torma: wrote the settings to %s"),
                                     host::quoted_name(*command.write_config).c_str())
                            .c_str());
    return host::exit_status::ok;
  }
  host::options options = *command.run;
  if (options.list_runs) return host::list_runs_command(stdout, stderr);
  if (options.share_run) {
    return host::share_command(*options.share_run, options.page_address, stdout, stderr);
  }
  // A kept run by its name, or the last one.
  if (options.script_file) {
    const auto script = host::script_or_kept_run(*options.script_file, stderr);
    if (!script) return host::exit_status::error;
    options.script_file = *script;
  }
  for (std::filesystem::path& file : options.verify_files) {
    std::error_code error;
    if (!std::filesystem::exists(file, error) && file.string().find('/') == std::string::npos) {
      if (const auto folder = host::this_process_runs_folder()) {
        if (const auto kept = host::find_kept_run(*folder, file.string())) file = *kept;
      }
    }
  }
  if (options.headless && !options.script_file && options.verify_files.empty()) {
    // Said before the game's start-up lines: such a run could only stop at the title.
    std::fprintf(stderr, "torma: %s\n",
                 host::tr("no keys to play: a headless run takes them from --script FILE, and "
                          "the game waits for a key at the title"));
    return host::exit_status::error;
  }
  if (options.data_directory.empty()) {
    const host::data_search_result found =
        host::find_data_directory(host::this_process_data_search(TORMA_BUILD_ROOT_FROM_PROGRAM));
    if (!found.directory) {
      std::fputs(found.error.c_str(), stderr);
      return host::exit_status::data_file;
    }
    options.data_directory = *found.directory;
  }
  if (!options.verify_files.empty()) {
    return host::verify_command(options.verify_files, options.data_directory, stdout, stderr);
  }
  std::vector<std::filesystem::path> inputs;
  if (command.config_read) inputs.push_back(*command.config_read);
  if (const auto overlap = host::outputs_overlap(options, inputs)) {
    std::fprintf(stderr, "torma: %s\n", overlap->c_str());
    return host::exit_status::error;
  }
  if (options.headless) {
    host::stop_signals signals;
    const int status = host::run_game(options, {}, &signals, false, &signals);
    if (signals.caught() != 0 && status == signals.exit_status()) {
      std::fprintf(stderr, "torma: %s\n", signals.message());
    }
    return status;
  }
  return host::window::play_in_window(options, stderr);
}
