// Reading key scripts: events and setting lines, checked line by line.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/script/script.h"

namespace host {

class script_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// No key script comes near this; a larger one (or an endless device) is
// refused rather than read until memory runs out.
inline constexpr std::size_t largest_script_bytes = 16 << 20;

// Parses script text; `source` names it in error messages. A UTF-8
// byte-order mark at the start is skipped.
key_script parse_script(std::string_view text, const std::string& source);
// The text of a script file, read once from its start to its end (at most
// largest_script_bytes); throws script_error saying why it cannot be.
std::string read_script_text(const std::filesystem::path& file);
// Reads a script file once, from its start to its end, so that standard
// input, pipes and FIFOs serve as well as files.
key_script read_script(const std::filesystem::path& file);

}  // namespace host
