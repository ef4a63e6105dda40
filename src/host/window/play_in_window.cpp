#include "host/window/play_in_window.h"

#include <optional>

#include "host/cli/exit_status.h"
#include "host/input/recording.h"
#include "host/run/game_run.h"
#include "host/window/window_frontend.h"

namespace host::window {

int play_in_window(const options& options, std::FILE* errors) {
  std::optional<window_frontend> frontend;
  std::optional<input::recording_writer> recording;
  try {
    frontend.emplace(options, errors);
    if (options.record_file) {
      recording.emplace(*options.record_file);
      frontend->record_to(&*recording);
    }
  } catch (const no_display& error) {
    std::fprintf(errors,
                 "torma: no display available (%s); run with --headless to play without a "
                 "window\n",
                 error.what());
    return exit_status::error;
  } catch (const std::exception& error) {
    std::fprintf(errors, "torma: %s\n", error.what());
    return exit_status::error;
  }
  const int status = run_game(options, {stdout, errors}, &*frontend, !options.script_file);
  // A person's game keeps its last screen, the report, up until they are
  // done with it; a script, timing or pass-limited run closes at once.
  if (status == exit_status::ok && frontend->ended_by() == window_frontend::ending::none &&
      !options.script_file && !options.turbo && !options.max_passes) {
    frontend->hold_final_screen();
  }
  switch (frontend->ended_by()) {
    case window_frontend::ending::none:
      return status;
    case window_frontend::ending::window_closed:
      frontend->say("the window was closed; the game stopped");
      return status;
    case window_frontend::ending::interrupted:
      frontend->say("interrupted; the game stopped");
      return exit_status::interrupted;
    case window_frontend::ending::terminated:
      frontend->say("terminated; the game stopped");
      return exit_status::terminated;
  }
  return status;
}

}  // namespace host::window
