// torma in a browser page: the page (page/torma-page.js) calls torma_run
// with the settings it read from its address, and awaits the exit status.
#include <emscripten.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "host/input/recording.h"
#include "host/run/game_run.h"
#include "host/script/setting_values.h"
#include "host/settings/exit_status.h"
#include "host/settings/options.h"
#include "host/web/page_bridge.h"
#include "host/web/web_frontend.h"
#include "host/words/quoted_name.h"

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

// A text from the page, in the module's heap: its bytes and their count
// (NULs included), or none (null bytes) for a setting not given.
struct page_text {
  const char* bytes;
  uint32_t size;
};
static_assert(sizeof(page_text) == 8, "the page writes these as pairs of 32-bit words");

// The order of the texts the page passes.
enum text_index {
  script_file,
  trace_file,
  record_file,
  capture_list,
  capture_directory,
  speed,
  start_time,
  max_passes,
  text_count
};

// What the page asks of a run, besides its texts.
constexpr int turbo_flag = 1;
constexpr int held_flag = 2;

std::optional<std::string> text_of(const page_text& text) {
  if (!text.bytes) return std::nullopt;
  return std::string(text.bytes, text.size);
}

// Reads one setting's text as the command line's option would; false, with
// the message on `errors`, for a value the option refuses.
template <typename T, typename Target>
bool take_setting(const char* name, const page_text& text, Target& target,
                  host::parsed_value<T> (*parse)(std::string_view), std::FILE* errors) {
  const std::optional<std::string> given = text_of(text);
  if (!given) return true;
  host::parsed_value<T> parsed = parse(*given);
  if (!parsed.value) {
    std::fprintf(errors, "torma: %s: %s\n", name, parsed.error.c_str());
    return false;
  }
  target = std::move(*parsed.value);
  return true;
}

}  // namespace

extern "C" {

// Runs the game once. `texts` are the settings as on the command line, in
// the order of text_index; files are in the page's virtual file system.
// `skip_to_pass`: a replay starts there, unseen up to it.
EMSCRIPTEN_KEEPALIVE int torma_run(const page_text* texts, int flags, uint32_t skip_to_pass) {
  static std::FILE* console = page_stream(false);
  static std::FILE* errors = page_stream(true);
  host::options options;
  options.data_directory = "/data";
  options.turbo = (flags & turbo_flag) != 0;
  if (const auto file = text_of(texts[script_file])) options.script_file = *file;
  if (const auto file = text_of(texts[trace_file])) options.trace_file = *file;
  if (const auto dir = text_of(texts[capture_directory])) options.capture_directory = *dir;
  if (const auto file = text_of(texts[record_file])) options.record_file = *file;
  host::capture_list captures;
  if (!take_setting("--capture", texts[capture_list], captures, host::parse_capture_list, errors) ||
      !take_setting("--speed", texts[speed], options.speed, host::parse_speed, errors) ||
      !take_setting("--start-time", texts[start_time], options.start_seconds,
                    host::parse_time_of_day, errors) ||
      !take_setting("--max-passes", texts[max_passes], options.max_passes, host::parse_pass_count,
                    errors)) {
    return host::exit_status::error;
  }
  host::take_capture_list(options, std::move(captures));
  if (const std::optional<std::string> refused = host::refusal(options)) {
    std::fprintf(errors, "torma: %s\n", refused->c_str());
    return host::exit_status::error;
  }

  host::web::web_play play;
  play.keys_from_person = !options.script_file;
  // Turbo for a person: the title waits in real time for the key that
  // starts the game, which then runs as fast as it can.
  play.paced = !options.turbo;
  play.paced_title = options.turbo && play.keys_from_person;
  play.skip_to_pass = skip_to_pass;
  play.start_held = (flags & held_flag) != 0;
  host::web::web_frontend frontend(play);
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

// Outside text `text` (`size` bytes) as the page's own messages show it, by
// the rule torma's use (host/words/quoted_name.h): NUL-ended, kept until the
// next call.
EMSCRIPTEN_KEEPALIVE const char* torma_quoted(const char* text, uint32_t size) {
  static std::string shown;
  shown = host::quoted(std::string_view(text, size));
  return shown.c_str();
}

}  // extern "C"
