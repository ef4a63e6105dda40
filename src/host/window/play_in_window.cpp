#include "host/window/play_in_window.h"

#include <optional>

#include "host/cli/exit_status.h"
#include "host/input/recording.h"
#include "host/run/game_run.h"
#include "host/script/script_reader.h"
#include "host/window/window_frontend.h"
#include "host/words/words.h"

namespace host::window {

int play_in_window(const options& options, std::FILE* errors) {
  stop_signals signals;
  std::optional<window_frontend> frontend;
  std::optional<input::recording_writer> recording;
  try {
    frontend.emplace(options, errors, signals);
    if (options.record_file) {
      // No script to read first: the signals are caught before the
      // recording opens.
      signals.catch_signals();
      recording.emplace(*options.record_file);
      signals.restart_waits();
      frontend->record_to(&*recording);
    }
  } catch (const no_display& error) {
    std::fprintf(errors, "torma: %s\n",
                 format(tr("no display available (%s); run with --headless to play without a "
                           "window"),
                        error.what())
                     .c_str());
    return exit_status::error;
  } catch (const std::exception& error) {
    // A signal ended the wait for the recording's open.
    if (frontend && signals.caught() != 0) {
      frontend->say(signals.message());
      return signals.exit_status();
    }
    std::fprintf(errors, "torma: %s\n", error.what());
    return exit_status::error;
  }
  // A script watched in the window can be rewound: run again from the
  // start to the pass asked for. It is read once.
  std::optional<key_script> script;
  if (options.script_file) {
    try {
      script = read_script(*options.script_file);
    } catch (const script_error& error) {
      std::fprintf(errors, "torma: %s\n", error.what());
      return exit_status::error;
    }
  }
  // Each run again starts its clock where the first did.
  host::options settled = options;
  if (script && !settled.start_seconds && !script->settings.start_seconds) {
    settled.start_seconds = local_time_of_day();
  }
  int status = exit_status::ok;
  do {
    status = run_game(settled, {stdout, errors}, &*frontend, !options.script_file, &signals,
                      script ? &*script : nullptr);
  } while (frontend->take_rewind());
  const bool signalled = signals.caught() != 0 && status == signals.exit_status();
  // The recording is kept as the run's other outputs are: when it went
  // well or a signal stopped it.
  if (recording && (status == exit_status::ok || signalled)) {
    try {
      recording->commit();
    } catch (const std::exception& error) {
      frontend->say(error.what());
      return exit_status::error;
    }
  }
  if (signalled) {
    frontend->say(signals.message());
    return status;
  }
  // A person's game keeps its last screen, the report, up until they are
  // done with it; a script, timing or pass-limited run closes at once.
  if (status == exit_status::ok && frontend->ended_by() == window_frontend::ending::none &&
      !options.script_file && !options.turbo && !options.max_passes) {
    frontend->hold_final_screen();
  }
  if (frontend->ended_by() == window_frontend::ending::window_closed) {
    frontend->say(tr("the window was closed; the game stopped"));
  }
  return status;
}

}  // namespace host::window
