// What a key script holds: events, one a line `PASS KEY ACTION`, that drive a
// run, and the machine settings it may carry in lines of its own
// (`# start-time HH:MM:SS`, `# speed X`, `# max-passes N`). Recordings and
// the DOS check program's key files are written from the same records.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace host {

struct script_event {
  enum class kind { key_down, key_up, raw_byte, title_wait };
  uint32_t pass = 0;  // 0: during the title wait; N: before pass N
  kind what = kind::key_down;
  uint8_t code = 0;    // make code, or the raw byte
  double seconds = 0;  // title_wait only
  friend bool operator==(const script_event&, const script_event&) = default;
};

// Settings a script carries; a run with the script takes them unless its
// command line says otherwise.
struct script_settings {
  std::optional<uint32_t> start_seconds;  // time of day at start, seconds since midnight
  std::optional<double> speed;
  std::optional<uint32_t> max_passes;
  friend bool operator==(const script_settings&, const script_settings&) = default;
};

struct key_script {
  std::vector<script_event> events;
  script_settings settings;
};

}  // namespace host
