// A person's own folders by the XDG base directory rules, and the
// environment they are read from.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// The value of the environment variable `name`, if it is set.
std::optional<std::string> environment_variable(const char* name);

// Whether a folder from the environment counts: only absolute ones do.
bool usable_folder(const std::optional<std::string>& folder);

// A base folder: `xdg_home` (an $XDG_..._HOME) when it counts, else
// `under_home` in `home` when that counts; none otherwise.
std::optional<std::filesystem::path> base_folder(const std::optional<std::string>& xdg_home,
                                                 const std::optional<std::string>& home,
                                                 std::string_view under_home);

}  // namespace host
