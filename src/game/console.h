// Console text: written in code page 866 with every line feed as CR LF, each
// piece passed to DOS at once. Texts are written here in UTF-8 and converted
// when the program is compiled.
#pragma once

#include <stdint.h>

#include "pc/code_page_866.h"
#include "pc/pc.h"

namespace game {

template <unsigned capacity>
struct console_text {
  char bytes[capacity];
  uint16_t length;
};

namespace detail {
// Not constexpr: reaching it while converting a text stops the compilation.
char character_missing_from_code_page_866();
}  // namespace detail

// UTF-8 to code page 866 (pc/code_page_866.h), with LF as CR LF.
template <unsigned n>
constexpr console_text<2 * n> cp866(const char (&utf8)[n]) {
  console_text<2 * n> text{};
  unsigned out = 0;
  for (unsigned i = 0; i + 1 < n;) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      if (lead == '\n') {
        text.bytes[out++] = '\r';
      }
      text.bytes[out++] = static_cast<char>(lead);
      i += 1;
      continue;
    }
    unsigned code = 0;
    if ((lead & 0xE0u) == 0xC0u) {
      code = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      i += 2;
    } else if ((lead & 0xF0u) == 0xE0u) {
      code = ((lead & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
             (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
      i += 3;
    } else {
      i += 1;
    }
    const unsigned char byte = pc::code_page_866_byte(static_cast<char32_t>(code));
    text.bytes[out++] =
        byte != 0 ? static_cast<char>(byte) : detail::character_missing_from_code_page_866();
  }
  text.length = static_cast<uint16_t>(out);
  return text;
}

template <unsigned capacity>
void print(const console_text<capacity>& text) {
  pc::dos_write_stdout(text.bytes, text.length);
}

// A decimal integer in as many digits as it needs.
void print_number(int16_t value);

}  // namespace game
