// Doubles as text and back, in one place for every build (the web build's
// C++ library has no floating-point std::to_chars or std::from_chars).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

// The shortest text that reads back as the same double, written as
// std::to_chars writes it: fixed or exponent form, whichever is shorter.
std::string shortest_text(double value);

// The whole of `text` as a double, read as std::from_chars reads it: an
// optional minus, no leading space or plus, no hexadecimal. None when
// anything is left over or the number is out of range.
std::optional<double> read_double(std::string_view text);

}  // namespace host
