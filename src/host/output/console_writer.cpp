#include "host/output/console_writer.h"

#include <array>
#include <cerrno>

namespace host {

namespace {

// Code page 866 from 0x80 up.
constexpr std::array<const char*, 128> upper_half = {
    "А", "Б", "В", "Г", "Д", "Е", "Ж", "З", "И", "Й", "К", "Л", "М", "Н", "О", "П",
    "Р", "С", "Т", "У", "Ф", "Х", "Ц", "Ч", "Ш", "Щ", "Ъ", "Ы", "Ь", "Э", "Ю", "Я",
    "а", "б", "в", "г", "д", "е", "ж", "з", "и", "й", "к", "л", "м", "н", "о", "п",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "р", "с", "т", "у", "ф", "х", "ц", "ч", "ш", "щ", "ъ", "ы", "ь", "э", "ю", "я",
    "Ё", "ё", "Є", "є", "Ї", "ї", "Ў", "ў", "°", "∙", "·", "√", "№", "¤", "■", "\u00A0"};

}  // namespace

const char* cp866_to_utf8(unsigned char byte) {
  static const std::array<std::array<char, 2>, 128> lower_half = [] {
    std::array<std::array<char, 2>, 128> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
      table[i] = {static_cast<char>(i), '\0'};
    }
    return table;
  }();
  return byte < 0x80 ? lower_half[byte].data() : upper_half[byte - 0x80];
}

void console_writer::flush() {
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
    if (pending_carriage_return_ && byte != '\n') {
      text += '\r';
    }
    pending_carriage_return_ = byte == '\r';
    if (!pending_carriage_return_) {
      text += cp866_to_utf8(byte);
    }
  }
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
