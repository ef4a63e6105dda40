// torma in a browser page: the page (page/torma-page.js) calls torma_run
// with the settings it read from its address, and awaits the exit status.
#include <emscripten.h>

#include <cstdio>
#include <optional>
#include <set>
#include <string>

#include "host/exit_status.h"
#include "host/game_run.h"
#include "host/input/recording.h"
#include "host/options.h"
#include "host/web/page_bridge.h"
#include "host/web/web_frontend.h"

namespace {

// A stream whose bytes go to the page at once.
std::FILE* page_stream(bool errors) {
  cookie_io_functions_t functions{};
  functions.write = [](void* cookie, const char* bytes, std::size_t count) -> ssize_t {
    host::web::page::text(bytes, count, cookie != nullptr);
    return static_cast<ssize_t>(count);
  };
  std::FILE* stream = fopencookie(errors ? &functions : nullptr, "w", functions);
  std::setvbuf(stream, nullptr, _IONBF, 0);
  return stream;
}

std::set<uint32_t> pass_list(const char* text) {
  std::set<uint32_t> passes;
  for (const char* c = text; *c != '\0';) {
    char* end = nullptr;
    passes.insert(static_cast<uint32_t>(std::strtoul(c, &end, 10)));
    c = *end == ',' ? end + 1 : end;
    if (end == c && *c != '\0') break;
  }
  return passes;
}

}  // namespace

extern "C" {

// Runs the game once. Empty texts and negative numbers leave a setting
// unset. Files are in the page's virtual file system.
EMSCRIPTEN_KEEPALIVE int torma_run(const char* script_file, const char* trace_file,
                                   const char* record_file, const char* capture_passes,
                                   const char* capture_directory, double speed, int turbo,
                                   int start_seconds, int max_passes) {
  static std::FILE* console = page_stream(false);
  static std::FILE* errors = page_stream(true);
  host::options options;
  options.data_directory = "/data";
  options.speed = speed;
  options.turbo = turbo != 0;
  if (*script_file != '\0') options.script_file = script_file;
  if (*trace_file != '\0') options.trace_file = trace_file;
  options.capture_passes = pass_list(capture_passes);
  if (*capture_directory != '\0') options.capture_directory = capture_directory;
  if (start_seconds >= 0) options.start_seconds = static_cast<uint32_t>(start_seconds);
  if (max_passes >= 0) options.max_passes = static_cast<uint32_t>(max_passes);

  host::web::web_frontend frontend(!options.script_file, !options.turbo);
  std::optional<host::input::recording_writer> recording;
  if (*record_file != '\0' && !options.script_file) {
    try {
      recording.emplace(record_file);
    } catch (const std::exception& error) {
      std::fprintf(errors, "torma: %s\n", error.what());
      return host::exit_status::error;
    }
    frontend.record_to(&*recording);
  }
  const int status = host::run_game(options, {console, errors}, &frontend, !options.script_file);
  std::fflush(console);
  return status;
}

}  // extern "C"
