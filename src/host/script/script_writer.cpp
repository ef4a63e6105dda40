/*
 * Turns script events and settings back into script text. An event line starts with its pass
 * number, followed by a key and its direction, a raw byte or a wait. Settings become lines that
 * begin with "# ", and a setting without a value leaves no line. Nothing is kept between calls.
 */
#include "host/script/script_writer.h"

#include <cstdio>

#include "host/script/key_names.h"
#include "host/script/number_text.h"

namespace host {

namespace {

std::string hex_byte(uint8_t byte) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", byte);
  return hex;
}

// A code that has no key name is written as hex, so 5 becomes "0x05".
std::string key_word(uint8_t make_code) {
  if (const key_name* key = key_with_code(make_code)) {
    return std::string(key->name);
  }
  return hex_byte(make_code);
}

}  // namespace

std::string format_event(const script_event& event) {
  const std::string line = std::to_string(event.pass) + " ";
  switch (event.what) {
    case script_event::kind::key_down:
      return line + key_word(event.code) + " down";
    case script_event::kind::key_up:
      return line + key_word(event.code) + " up";
    case script_event::kind::raw_byte:
      return line + "byte " + hex_byte(event.code);
    case script_event::kind::title_wait: {
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%.3f", event.seconds);
      return line + "wait " + seconds;
    }
  }
  return line;
}

std::string format_settings(const script_settings& settings) {
  std::string lines;
  if (settings.start_seconds) {
    const uint32_t seconds = *settings.start_seconds;
    // The remainders keep each field to two digits, so a count past midnight wraps: 90061 seconds
    // gives 01:01:01.
    char time[16];
    std::snprintf(time, sizeof time, "%02u:%02u:%02u", seconds / 3600 % 24, seconds / 60 % 60,
                  seconds % 60);
    lines += std::string("# start-time ") + time + "\n";
  }
  if (settings.speed) {
    lines += "# speed " + shortest_text(*settings.speed) + "\n";
  }
  if (settings.max_passes) {
    lines += "# max-passes " + std::to_string(*settings.max_passes) + "\n";
  }
  return lines;
}

}  // namespace host
