// Key scripts: one event a line, `PASS KEY ACTION`, that drive a run and
// that recordings are written in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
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

// A named key: its make code and the character the BIOS stores with it.
struct key_name {
  std::string_view name;
  uint8_t make_code;
  uint8_t character;
};
const std::vector<key_name>& named_keys();
// The character the BIOS stores for a make code (0 for keys without one).
uint8_t character_for(uint8_t make_code);

class script_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses script text; `source` names it in error messages.
std::vector<script_event> parse_script(std::string_view text, const std::string& source);
std::vector<script_event> load_script(const std::filesystem::path& file);

// One event as a script line (no line end).
std::string format_event(const script_event& event);

}  // namespace host
