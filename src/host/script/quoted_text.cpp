#include "host/script/quoted_text.h"

#include <cstdio>

namespace host {

std::string quoted(std::string_view text) {
  std::size_t shown = text.size();
  if (shown > quoted_text_limit) {
    shown = quoted_text_limit;
    // Never end inside a UTF-8 sequence: back up to the start of one.
    while (shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80) {
      --shown;
    }
  }
  std::string out = "\"";
  for (const char c : text.substr(0, shown)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  out += shown < text.size() ? "\"..." : "\"";
  return out;
}

}  // namespace host
