// A file name as messages show it: in double quotes, whole, with control
// bytes written as \xNN, so that a name with a newline or an escape keeps a
// message on one line and the terminal as it was.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace host {

// The text with each control byte written as \xNN.
std::string escaped_control_bytes(std::string_view text);

std::string quoted_name(std::string_view name);
std::string quoted_name(const std::filesystem::path& name);

}  // namespace host
