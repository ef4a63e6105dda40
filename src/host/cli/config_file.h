// torma's configuration file: the command line's long options as keys, one
// `NAME = VALUE` a line. Here: where the file is, reading its bytes with a
// bound, its lines into settings, quoting a value so that it reads back the
// same, and writing the settings as a file. CLI11 applies the settings
// (host/cli/command_line.cpp).
#pragma once

#include <cstddef>
#include <filesystem>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// $XDG_CONFIG_HOME/torma/torma.conf, or ~/.config/torma/torma.conf when
// that is unset or not absolute (the XDG rules); none without either.
std::optional<std::filesystem::path> default_config_file(
    const std::optional<std::string>& xdg_config_home, const std::optional<std::string>& home);
// The same for this process's environment.
std::optional<std::filesystem::path> this_process_config_file();

// A configuration file is a few hundred bytes; one larger than this is no
// configuration file and is refused before it is read whole.
inline constexpr std::size_t largest_config_bytes = std::size_t{1} << 20;

// A file that cannot be read as a configuration file: the system's reason,
// or none when it is larger than largest_config_bytes.
class config_read_error : public std::runtime_error {
 public:
  explicit config_read_error(const std::optional<std::string>& reason)
      : std::runtime_error(reason.value_or("")), too_large_(!reason) {}
  bool too_large() const { return too_large_; }

 private:
  bool too_large_;
};
// Why `file` cannot be opened as a configuration file (a folder, no leave to
// read it, a link loop), or none when it can; `missing` is set when it is
// simply not there. Opens nothing, so that a pipe or a FIFO keeps its bytes
// for the one reading.
std::optional<std::string> config_unreadable(const std::filesystem::path& file, bool& missing);
// All of `input`, at most largest_config_bytes; throws config_read_error
// when it cannot be read or is larger.
std::string read_config_bytes(std::istream& input);

// One setting line: the key as written, its value (none for a key alone,
// which sets a switch), and its line number from 1.
struct config_line {
  std::string key;
  std::optional<std::string> value;
  std::size_t line = 0;
};
// A line that is no setting: its number and what is wrong, in words.
class config_line_error : public std::runtime_error {
 public:
  config_line_error(std::size_t line, const std::string& what)
      : std::runtime_error(what), line_(line) {}
  std::size_t line() const { return line_; }

 private:
  std::size_t line_;
};
// The settings of a configuration file's text, in order. Blank lines and
// those starting with # are none; a # outside quotes ends a line. A value
// is bare (blanks round it do not count), in double quotes (\" \\ and \xNN
// stand for a quote, a backslash and a byte) or in single quotes (as
// written). A byte-order mark before the first line is passed over. Throws
// config_line_error for a line that is no `NAME = VALUE` or `NAME`, a
// section, a quote not closed, or a NUL byte.
std::vector<config_line> parse_config_text(std::string_view text);

// `value` as a configuration file's value that parse_config_text reads back
// to the same bytes: bare when it is plain (letters, digits, . , : / + _ -),
// else in double quotes, with \" \\ and \xNN for control bytes.
std::string written_config_value(std::string_view value);

// Writes `text` as the configuration file `file`, through the output module,
// making its folder. Refuses (throws std::runtime_error) where a file is
// already: a configuration a person wrote is never replaced.
void write_config_file(const std::filesystem::path& file, const std::string& text);

}  // namespace host
