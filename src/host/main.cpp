// torma: the launcher. Reads the command line and runs the game headless or
// in a window.
#include <cstdio>
#include <filesystem>
#include <optional>

#include "host/exit_status.h"
#include "host/game_run.h"
#include "host/options.h"
#include "host/window/window_frontend.h"

namespace {

int play_in_window(const host::options& options) {
  using host::window::window_frontend;
  if (options.record_file && options.script_file) {
    std::fputs(
        "torma: --record records the keys typed in the window; it cannot be used with "
        "--script\n",
        stderr);
    return host::exit_status::error;
  }
  std::optional<window_frontend> frontend;
  std::optional<host::input::recording_writer> recording;
  try {
    frontend.emplace(options, stderr);
    if (options.record_file) {
      recording.emplace(*options.record_file);
      frontend->record_to(&*recording);
    }
  } catch (const host::window::no_display& error) {
    std::fprintf(stderr,
                 "torma: no display available (%s); run with --headless to play without a "
                 "window\n",
                 error.what());
    return host::exit_status::error;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "torma: %s\n", error.what());
    return host::exit_status::error;
  }
  const int status = host::run_game(options, {}, &*frontend, !options.script_file);
  switch (frontend->ended_by()) {
    case window_frontend::ending::none:
      return status;
    case window_frontend::ending::window_closed:
      frontend->say("the window was closed; the game stopped");
      return status;
    case window_frontend::ending::interrupted:
      frontend->say("interrupted; the game stopped");
      return host::exit_status::interrupted;
  }
  return status;
}

}  // namespace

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
  if (options.headless) {
    if (options.record_file) {
      std::fputs("torma: --record records the keys typed in the window; run without --headless\n",
                 stderr);
      return host::exit_status::error;
    }
    return host::run_game(options, {}, nullptr, false);
  }
  return play_in_window(options);
}
