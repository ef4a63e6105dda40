// Outside text as every message shows it (a file name, a setting's value, a
// script's line): in double quotes, control bytes written as \xNN, and cut
// short with a mark after the closing quote when it is long, so that a NUL
// cannot end the message, an escape cannot reach the terminal and a huge
// word cannot flood it: a message stays one short line. The one rule for
// torma, torma-art and the web page (which asks the module for it).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// At most this many characters of the text are shown (a control byte's
// \xNN counts as four), then "...".
inline constexpr std::size_t quoted_text_limit = 60;

// The text with each control byte written as \xNN.
std::string escaped_control_bytes(std::string_view text);

std::string quoted(std::string_view text);
// The same without the quotes, where a message's form has none (the file
// of "FILE:LINE: what").
std::string cut_text(std::string_view text);
std::string quoted_name(std::string_view name);
// A std::filesystem::path, without this header pulling in <filesystem> (and
// with it std::quoted, which a call with a std::string would find too).
template <typename path>
requires requires(const path& name) {
  name.native();
}
std::string quoted_name(const path& name) {
  return quoted(std::string_view(name.native()));
}

}  // namespace host
