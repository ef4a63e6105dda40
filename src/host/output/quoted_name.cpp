/*
 * Makes names and other text fit for one-line messages: both quoted_name overloads go through
 * escaped_control_bytes before the quotes are put around them.
 */
#include "host/output/quoted_name.h"

#include <cstdio>

namespace host {

std::string escaped_control_bytes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, 0xC3 would be negative and pass for a control byte.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

std::string quoted_name(std::string_view name) {
  return "\"" + escaped_control_bytes(name) + "\"";
}

std::string quoted_name(const std::filesystem::path& name) {
  return quoted_name(std::string_view(name.native()));
}

}  // namespace host
