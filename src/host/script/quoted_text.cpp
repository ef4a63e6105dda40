#include "host/script/quoted_text.h"

#include "host/output/quoted_name.h"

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
  std::string out = "\"" + escaped_control_bytes(text.substr(0, shown));
  out += shown < text.size() ? "\"..." : "\"";
  return out;
}

}  // namespace host
