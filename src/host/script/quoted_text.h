// Outside text shown in a message: in quotes, cut to a short prefix, with
// control bytes written as \xNN, so that a NUL cannot end the message and a
// huge word cannot flood the terminal.
#pragma once

#include <string>
#include <string_view>

namespace host {

// At most this many bytes of the text are shown, then "...".
inline constexpr std::size_t quoted_text_limit = 60;

std::string quoted(std::string_view text);

}  // namespace host
