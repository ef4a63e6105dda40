#include "host/window/play_in_window.h"

#include <ctime>
#include <optional>

#include "host/input/recording.h"
#include "host/run/game_run.h"
#include "host/run/kept_runs.h"
#include "host/script/script_reader.h"
#include "host/settings/exit_status.h"
#include "host/window/window_frontend.h"
#include "host/words/quoted_name.h"
#include "host/words/words.h"

namespace host::window {

namespace {

// Every game a person plays is kept (host/run/kept_runs.h): its recording
// written as it goes, named once it is over, and then the runs the keep
// policy drops removed. One that cannot be written leaves the list as it
// was, and says why; the game plays on.
class run_keeping {
 public:
  void start(input::live_keys& keys) {
    const std::optional<std::filesystem::path> folder = this_process_runs_folder();
    if (!folder) {
      failure_ = tr("neither $XDG_STATE_HOME nor $HOME is set");
      return;
    }
    try {
      std::error_code error;
      std::filesystem::create_directories(*folder, error);
      if (error) {
        throw std::runtime_error(format(tr("cannot make folder %s: %s"),
                                        quoted_name(*folder).c_str(), error.message().c_str()));
      }
      folder_ = *folder;
      kept_.emplace(*folder / (new_run_name(*folder, std::time(nullptr)) + ".txt"));
      keys.keep_to(&*kept_);
    } catch (const std::exception& error) {
      failure_ = error.what();
    }
  }

  // The game is over: keeps the run (unless it never reached play) and
  // gives what to say, if anything.
  std::string finish(const input::live_keys& keys) {
    if (!kept_) return failure_.empty() ? "" : said(failure_);
    if (!keys.keep_failure().empty()) return said(keys.keep_failure());
    if (!keys.last_result() || keys.last_result()->passes == 0) return "";
    try {
      kept_->commit();
    } catch (const std::exception& error) {
      return said(error.what());
    }
    drop_unkept_runs(folder_);
    return "";
  }

 private:
  static std::string said(const std::string& why) {
    return format(tr("this game is not kept (%s); the kept runs are as they were"), why.c_str());
  }

  std::filesystem::path folder_;
  std::optional<input::recording_writer> kept_;
  std::string failure_;
};

}  // namespace

int play_in_window(const options& options, std::FILE* errors) {
  stop_signals signals;
  std::optional<window_frontend> frontend;
  std::optional<input::recording_writer> recording;
  run_keeping keeping;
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
    if (options.keep_runs && !options.script_file) {
      signals.catch_signals();
      keeping.start(*frontend);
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
  if (status == exit_status::ok || signalled) {
    if (const std::string note = keeping.finish(*frontend); !note.empty()) frontend->say(note);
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
