// torma in a browser page: the page (page/torma-page.js) calls torma_run
// with the settings it read from its address, and awaits the exit status.
#include <emscripten.h>

#include <cstdio>
#include <optional>
#include <string>

#include "host/cli/exit_status.h"
#include "host/cli/options.h"
#include "host/input/recording.h"
#include "host/run/game_run.h"
#include "host/script/setting_values.h"
#include "host/web/page_bridge.h"
#include "host/web/web_frontend.h"

namespace {

// A stream whose bytes go to the page at once: the game's console, or
// torma's own messages.
std::FILE* page_stream(bool errors) {
  static bool kinds[] = {false, true};
  cookie_io_functions_t functions{};
  functions.write = [](void* cookie, const char* bytes, std::size_t count) -> ssize_t {
    host::web::page::text(bytes, count, *static_cast<bool*>(cookie));
    return static_cast<ssize_t>(count);
  };
  std::FILE* stream = fopencookie(&kinds[errors ? 1 : 0], "w", functions);
  std::setvbuf(stream, nullptr, _IONBF, 0);
  return stream;
}

// Reads one setting's text as the command line's option would; false, with
// the message on `errors`, for a value the option refuses.
template <typename T, typename Target>
bool take_setting(const char* name, const char* text, Target& target,
                  host::parsed_value<T> (*parse)(std::string_view), std::FILE* errors) {
  if (*text == '\0') return true;
  host::parsed_value<T> parsed = parse(text);
  if (!parsed.value) {
    std::fprintf(errors, "torma: %s: %s\n", name, parsed.error.c_str());
    return false;
  }
  target = std::move(*parsed.value);
  return true;
}

}  // namespace

extern "C" {

// Runs the game once. Settings are texts as on the command line (empty:
// not given); files are in the page's virtual file system.
EMSCRIPTEN_KEEPALIVE int torma_run(const char* script_file, const char* trace_file,
                                   const char* record_file, const char* capture_list,
                                   const char* capture_directory, const char* speed, int turbo,
                                   const char* start_time, const char* max_passes) {
  static std::FILE* console = page_stream(false);
  static std::FILE* errors = page_stream(true);
  host::options options;
  options.data_directory = "/data";
  options.turbo = turbo != 0;
  if (*script_file != '\0') options.script_file = script_file;
  if (*trace_file != '\0') options.trace_file = trace_file;
  if (*capture_directory != '\0') options.capture_directory = capture_directory;
  if (*record_file != '\0') options.record_file = record_file;
  host::capture_list captures;
  if (!take_setting("--capture", capture_list, captures, host::parse_capture_list, errors) ||
      !take_setting("--speed", speed, options.speed, host::parse_speed, errors) ||
      !take_setting("--start-time", start_time, options.start_seconds, host::parse_time_of_day,
                    errors) ||
      !take_setting("--max-passes", max_passes, options.max_passes, host::parse_pass_count,
                    errors)) {
    return host::exit_status::error;
  }
  host::take_capture_list(options, std::move(captures));
  if (const std::optional<std::string> refused = host::refusal(options)) {
    std::fprintf(errors, "torma: %s\n", refused->c_str());
    return host::exit_status::error;
  }

  host::web::web_frontend frontend(!options.script_file, !options.turbo);
  std::optional<host::input::recording_writer> recording;
  if (options.record_file) {
    try {
      recording.emplace(*options.record_file);
    } catch (const std::exception& error) {
      std::fprintf(errors, "torma: %s\n", error.what());
      return host::exit_status::error;
    }
    frontend.record_to(&*recording);
  }
  int status = host::run_game(options, {console, errors}, &frontend, !options.script_file);
  if (recording && status == host::exit_status::ok) {
    try {
      recording->commit();
    } catch (const std::exception& error) {
      std::fprintf(errors, "torma: %s\n", error.what());
      status = host::exit_status::error;
    }
  }
  std::fflush(console);
  return status;
}

}  // extern "C"
