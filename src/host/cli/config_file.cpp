#include "host/cli/config_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/output/output_file.h"
#include "host/script/quoted_text.h"
#include "host/settings/user_folders.h"
#include "host/words/quoted_name.h"
#include "host/words/words.h"

namespace host {

namespace fs = std::filesystem;

namespace {

bool blank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool key_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The value of one line after its `=`, its blanks cut: bare up to a
// comment, or quoted; throws (with the key in the message) when a quote is
// not closed or more than a comment follows it.
std::string line_value(std::string_view text, const std::string& key, std::size_t number) {
  if (text.empty() || (text.front() != '"' && text.front() != '\'')) {
    return std::string(trimmed(text.substr(0, text.find('#'))));
  }
  const char quote = text.front();
  std::string value;
  std::size_t at = 1;
  for (;; ++at) {
    if (at >= text.size()) {
      throw config_line_error(number,
                              format(tr("%s: the value's quote is not closed"), key.c_str()));
    }
    const char c = text[at];
    if (c == quote) break;
    if (quote == '"' && c == '\\' && at + 1 < text.size()) {
      const char next = text[at + 1];
      if (next == '"' || next == '\\') {
        value += next;
        ++at;
        continue;
      }
      if (next == 'x' && at + 3 < text.size() && hex_digit(text[at + 2]) >= 0 &&
          hex_digit(text[at + 3]) >= 0) {
        value += static_cast<char>(hex_digit(text[at + 2]) * 16 + hex_digit(text[at + 3]));
        at += 3;
        continue;
      }
    }
    value += c;
  }
  const std::string_view rest = trimmed(text.substr(at + 1));
  if (!rest.empty() && rest.front() != '#') {
    throw config_line_error(number, format(tr("%s: more after the value's closing quote: %s"),
                                           key.c_str(), quoted(rest).c_str()));
  }
  return value;
}

}  // namespace

std::optional<fs::path> default_config_file(const std::optional<std::string>& xdg_config_home,
                                            const std::optional<std::string>& home) {
  const std::optional<fs::path> folder = base_folder(xdg_config_home, home, ".config");
  if (!folder) return std::nullopt;
  return *folder / "torma" / "torma.conf";
}

std::optional<fs::path> this_process_config_file() {
  return default_config_file(environment_variable("XDG_CONFIG_HOME"), environment_variable("HOME"));
}

std::optional<std::string> config_unreadable(const fs::path& file, bool& missing) {
  missing = false;
  struct stat status {};
  if (stat(file.c_str(), &status) != 0) {
    missing = errno == ENOENT;
    return std::string(std::strerror(errno));
  }
  if (S_ISDIR(status.st_mode)) return std::string(std::strerror(EISDIR));
  if (access(file.c_str(), R_OK) != 0) return std::string(std::strerror(errno));
  return std::nullopt;
}

std::string read_config_bytes(std::istream& input) {
  std::string text;
  char buffer[1 << 14];
  errno = 0;
  while (input.read(buffer, sizeof buffer) || input.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(input.gcount()));
    if (text.size() > largest_config_bytes) {
      throw config_read_error(std::nullopt);
    }
    if (!input) break;
  }
  if (input.bad()) {
    throw config_read_error(std::string(std::strerror(errno != 0 ? errno : EIO)));
  }
  return text;
}

std::vector<config_line> parse_config_text(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<config_line> settings;
  std::size_t number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.find('\0') != std::string_view::npos) {
      throw config_line_error(number,
                              tr("a NUL byte in the line; a configuration file is text only"));
    }
    const std::string_view setting = trimmed(line);
    if (setting.empty() || setting.front() == '#') continue;
    if (setting.front() == '[') {
      throw config_line_error(
          number, format(tr("torma's settings have no sections: %s"), quoted(setting).c_str()));
    }
    std::size_t key_end = 0;
    while (key_end < setting.size() && key_character(setting[key_end])) ++key_end;
    const std::string key(setting.substr(0, key_end));
    const std::string_view after = trimmed(setting.substr(key_end));
    if (key.empty() || (!after.empty() && after.front() != '=' && after.front() != '#')) {
      throw config_line_error(number, format(tr("not a setting: expected NAME = VALUE, not %s"),
                                             quoted(setting).c_str()));
    }
    config_line read{key, std::nullopt, number};
    if (!after.empty() && after.front() == '=') {
      read.value = line_value(trimmed(after.substr(1)), key, number);
    }
    settings.push_back(std::move(read));
  }
  return settings;
}

std::string written_config_value(std::string_view value) {
  const bool plain = !value.empty() && value.find_first_not_of(
                                           "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                           "0123456789.,:/+_-") == std::string_view::npos;
  if (plain) return std::string(value);
  std::string text = "\"";
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      text += '\\';
      text += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      text += escape;
    } else {
      text += c;
    }
  }
  return text + "\"";
}

void write_config_file(const fs::path& file, const std::string& text) {
  std::error_code error;
  // symlink_status looks at the link itself, so a link to nothing also counts as taken.
  if (fs::exists(fs::symlink_status(file, error))) {
    throw std::runtime_error(format(tr("--write-config: %s is there already; it is not replaced"),
                                    quoted_name(file).c_str()));
  }
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), error);
  }
  output_file out(file, "the configuration");  // output_file words the message whole
  out.write(text);
  out.commit();
}

}  // namespace host
