#include "host/run/game_run.h"

#include <chrono>
#include <ctime>

#include "game/main.h"
#include "game/program_image.h"
#include "host/script/script_reader.h"
#include "host/settings/exit_status.h"
#include "host/words/quoted_name.h"
#include "host/words/words.h"

namespace host {

uint32_t local_time_of_day() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // At 13:05:09 this gives 46800 + 300 + 9 = 47109.
  return static_cast<uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

namespace {

// The machine settings that the options ask for.
pc::model::machine_config machine_settings(const options& options) {
  pc::model::machine_config config;
  config.data_directory = options.data_directory;
  // Headless runs start at midnight unless told, so that they repeat exactly.
  config.start_seconds = options.start_seconds.value_or(options.headless ? 0 : local_time_of_day());
  config.speed = options.speed.value_or(standard_speed);
  return config;
}

}  // namespace

int run_game(const options& command_line, const run_streams& streams, session_listener* listener,
             bool live_input, stop_signals* signals, const key_script* script_read) {
  key_script script;
  if (script_read) {
    script = *script_read;
  } else if (command_line.script_file) {
    try {
      script = read_script(*command_line.script_file);
    } catch (const script_error& error) {
      std::fprintf(streams.errors, "torma: %s\n", error.what());
      return exit_status::error;
    }
  }
  const options settled = with_script_settings(command_line, script.settings);
  session_options settings;
  settings.script = std::move(script.events);
  settings.trace_file = settled.trace_file;
  settings.capture_passes = settled.capture_passes;
  settings.capture_start_screen = settled.capture_start_screen;
  settings.capture_end_screen = settled.capture_end_screen;
  if (settled.capture_directory) {
    settings.capture_directory = *settled.capture_directory;
  }
  settings.max_passes = settled.max_passes;
  settings.gif_file = settled.gif_file;
  settings.live_input = live_input;
  settings.script_given = command_line.script_file.has_value();

  if (signals) {
    signals->catch_signals();
    signals->interrupt_waits();
  }
  console_writer console(streams.console, settled.console);
  std::optional<game_session> session;
  try {
    // A signal while an output's open blocks ends that wait: the run
    // stops with the signal's status, nothing written.
    if (signals && signals->caught() != 0) return signals->exit_status();
    session.emplace(std::move(settings), console);
  } catch (const std::exception& error) {
    if (signals && signals->caught() != 0) return signals->exit_status();
    std::fprintf(streams.errors, "torma: %s\n", error.what());
    return exit_status::error;
  }
  if (signals) signals->restart_waits();
  session->set_listener(listener);
  pc::model::machine_config config = machine_settings(settled);
  config.observer = &*session;
  std::optional<pc::model::machine> machine;
  try {
    machine.emplace(config);
  } catch (const std::exception& error) {
    std::fprintf(streams.errors, "torma: %s\n", error.what());
    return exit_status::error;
  }
  session->attach(*machine);
  if (listener) {
    listener->attached(*session, *machine);
  }

  game::reset_program_image();
  const auto began = std::chrono::steady_clock::now();
  int status = machine->run(&game::main);
  const std::chrono::duration<double> real = std::chrono::steady_clock::now() - began;
  if (listener) listener->ran(real.count());
  session->finish();
  if (status == exit_status::ok && session->stop_reason().empty()) {
    session->commit_outputs();
  }
  if (settled.timedemo) {
    const double real_seconds = real.count();
    const double passes = session->passes();
    std::fprintf(
        streams.console, "%s\n",
        format(tr_n("timedemo: %u pass, %.6f s real, %.1f passes a second, %.3f s virtual",
                    "timedemo: %u passes, %.6f s real, %.1f passes a second, %.3f s "
                    "virtual",
                    session->passes()),
               session->passes(), real_seconds, real_seconds > 0 ? passes / real_seconds : 0.0,
               static_cast<double>(machine->clock().now()) / 1e9)
            .c_str());
    std::fflush(streams.console);
  }

  if (!session->stop_reason().empty()) {
    std::fprintf(streams.errors, "torma: %s\n", session->stop_reason().c_str());
    if (status == exit_status::ok)
      status = exit_status::error;  // the end's capture or replay failed
  } else if (status == exit_status::data_file) {
    const auto& failure = machine->disk_operating_system().last_open_failure();
    if (!failure.file_name.empty()) {
      std::fprintf(streams.errors, "torma: %s\n",
                   format(tr("cannot open data file %s: %s"), quoted_name(failure.path).c_str(),
                          failure.reason.c_str())
                       .c_str());
    }
  } else if (status == exit_status::ok && signals && signals->caught() != 0) {
    status = signals->exit_status();
  }
  return status;
}

}  // namespace host
