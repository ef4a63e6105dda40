#include "host/words/quoted_name.h"

#include <cstdio>

namespace host {

namespace {

bool control_byte(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F;
}

}  // namespace

std::string escaped_control_bytes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (control_byte(byte)) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

// How many bytes of the text are shown: as many as fit the limit, never
// ending inside a UTF-8 sequence.
std::size_t shown_bytes(std::string_view text) {
  std::size_t shown = 0;
  std::size_t width = 0;
  while (shown < text.size()) {
    const std::size_t next = control_byte(static_cast<unsigned char>(text[shown])) ? 4 : 1;
    if (width + next > quoted_text_limit) break;
    width += next;
    ++shown;
  }
  while (shown > 0 && shown < text.size() &&
         (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80) {
    --shown;
  }
  return shown;
}

}  // namespace

std::string quoted(std::string_view text) {
  const std::size_t shown = shown_bytes(text);
  std::string out = "\"" + escaped_control_bytes(text.substr(0, shown));
  out += shown < text.size() ? "\"..." : "\"";
  return out;
}

std::string cut_text(std::string_view text) {
  const std::size_t shown = shown_bytes(text);
  std::string out = escaped_control_bytes(text.substr(0, shown));
  if (shown < text.size()) out += "...";
  return out;
}

std::string quoted_name(std::string_view name) {
  return quoted(name);
}

}  // namespace host
