/*
 * Game bytes become UTF-8 through a table built on first use, or go out unchanged. Each write is
 * flushed at once, which is also where a failure is noticed. The held CR and the line-start flag
 * carry over between calls, so a CR LF split across two pieces still becomes one line end.
 */
#include "host/output/console_writer.h"

#include <array>
#include <cerrno>

#include "pc/code_page_866.h"

namespace host {

namespace {

// A code point of the Basic Multilingual Plane as UTF-8, ended by a NUL.
std::array<char, 4> utf8_of(char32_t code_point) {
  const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
  if (code_point < 0x80) return {byte(code_point), '\0'};
  if (code_point < 0x800) {
    return {byte(0xC0 | (code_point >> 6)), byte(0x80 | (code_point & 0x3F)), '\0'};
  }
  // U+2588 becomes E2 96 88; with the NUL that fills all four places.
  return {byte(0xE0 | (code_point >> 12)), byte(0x80 | ((code_point >> 6) & 0x3F)),
          byte(0x80 | (code_point & 0x3F)), '\0'};
}

}  // namespace

const char* cp866_to_utf8(unsigned char byte) {
  // ASCII and the control bytes as themselves, the upper half as the code
  // page shows it.
  static const std::array<std::array<char, 4>, 256> table = [] {
    std::array<std::array<char, 4>, 256> utf8{};
    for (std::size_t i = 0; i < utf8.size(); ++i) {
      utf8[i] = utf8_of(i < 0x80 ? static_cast<char32_t>(i) : pc::code_page_866[i]);
    }
    return utf8;
  }();
  return table[byte].data();
}

void console_writer::flush() {
  // Cleared so that an old errno is not taken for this failure; EIO stands in when none is set, as
  // 0 means no error.
  errno = 0;
  if ((std::fflush(sink_) != 0 || std::ferror(sink_)) && error_ == 0) {
    error_ = errno != 0 ? errno : EIO;
  }
}

void console_writer::write(const char* bytes, std::size_t count) {
  if (encoding_ == console_encoding::cp866) {
    std::fwrite(bytes, 1, count, sink_);
    flush();
    if (count > 0) {
      at_line_start_ = bytes[count - 1] == '\n';
    }
    return;
  }
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    // "A\r\nB" gives "A\nB", while "\r\r\n" keeps its first CR.
    if (pending_carriage_return_ && byte != '\n') {
      text += '\r';
    }
    pending_carriage_return_ = byte == '\r';
    if (!pending_carriage_return_) {
      text += cp866_to_utf8(byte);
    }
  }
  // A piece holding just a CR yields no text, and back() needs at least one character.
  if (!text.empty()) {
    at_line_start_ = text.back() == '\n';
  }
  std::fwrite(text.data(), 1, text.size(), sink_);
  flush();
}

void console_writer::screen_cleared() {
  if (encoding_ == console_encoding::utf8 && !at_line_start_) {
    std::fputc('\n', sink_);
    flush();
    at_line_start_ = true;
  }
}

void console_writer::end_line() {
  if (pending_carriage_return_) {
    std::fputc('\r', sink_);
    pending_carriage_return_ = false;
    at_line_start_ = false;
  }
  // Unlike finish, this adds the line end for code page 866 too.
  if (!at_line_start_) {
    std::fputc('\n', sink_);
    at_line_start_ = true;
  }
  flush();
}

void console_writer::finish() {
  if (pending_carriage_return_) {
    std::fputc('\r', sink_);
    pending_carriage_return_ = false;
    at_line_start_ = false;
  }
  if (encoding_ == console_encoding::utf8 && !at_line_start_) {
    std::fputc('\n', sink_);
    at_line_start_ = true;
  }
  flush();
}

}  // namespace host
