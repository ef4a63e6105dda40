// torma's configuration file: the command line's long options as keys,
// read by CLI11's own config support. Here: where the file is, on which
// line a key stands (for messages), and writing the settings as a file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// $XDG_CONFIG_HOME/torma/torma.conf, or ~/.config/torma/torma.conf when
// that is unset or not absolute (the XDG rules); none without either.
std::optional<std::filesystem::path> default_config_file(
    const std::optional<std::string>& xdg_config_home, const std::optional<std::string>& home);
// The same for this process's environment.
std::optional<std::filesystem::path> this_process_config_file();

// The number (from 1) of the first line of `text` that sets `key`, as
// CLI11 reads the lines (`key = value`, or `key` alone for true; blanks and
// quotes round the key do not count; comments and sections are no
// setting); 0 if none does.
std::size_t config_line_of(std::string_view text, std::string_view key);

// `text` with each line's comment cut off: a `#` outside quotes and what
// follows it, so that a quoted value keeps its `#` ("/home/me/#pictures").
// Every line stays, as long or shorter, so line numbers hold.
std::string without_comments(std::string_view text);

// Writes `text` as the configuration file `file`, through the output module,
// making its folder. Refuses (throws std::runtime_error) where a file is
// already: a configuration a person wrote is never replaced.
void write_config_file(const std::filesystem::path& file, const std::string& text);

}  // namespace host
