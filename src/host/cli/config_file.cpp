/*
 * Finds the settings file from environment values, maps a key back to its line in the file's text,
 * and creates a new settings file. The line lookup works on text that has first gone through the
 * comment stripper, which drops characters but no newline, so its count matches the file as a
 * person sees it. Writing checks that the path is free before it makes a folder or opens the
 * output.
 */
#include "host/cli/config_file.h"

#include <cstdlib>
#include <stdexcept>

#include "host/output/output_file.h"
#include "host/output/quoted_name.h"
#include "host/words/words.h"

namespace host {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

std::string_view trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t\r");
  if (start == std::string_view::npos) return {};
  const std::size_t end = text.find_last_not_of(" \t\r");
  return text.substr(start, end - start + 1);
}

std::string_view unquoted(std::string_view text) {
  // The size test keeps a lone quote mark from serving as its own partner.
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
      text.back() == text.front()) {
    return text.substr(1, text.size() - 2);
  }
  return text;
}

}  // namespace

std::optional<fs::path> default_config_file(const std::optional<std::string>& xdg_config_home,
                                            const std::optional<std::string>& home) {
  // An empty variable makes an empty path, which is not absolute, so it falls through just as an
  // unset one does.
  if (xdg_config_home && fs::path(*xdg_config_home).is_absolute()) {
    return fs::path(*xdg_config_home) / "torma" / "torma.conf";
  }
  if (home && fs::path(*home).is_absolute()) {
    return fs::path(*home) / ".config" / "torma" / "torma.conf";
  }
  return std::nullopt;
}

std::optional<fs::path> this_process_config_file() {
  return default_config_file(environment("XDG_CONFIG_HOME"), environment("HOME"));
}

std::size_t config_line_of(std::string_view file_text, std::string_view key) {
  // The views below point into this string, so it must outlive the loop.
  const std::string settings = without_comments(file_text);
  std::string_view text = settings;
  std::size_t number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    if (line.empty() || line.front() == ';' || line.front() == '[') continue;
    // Without an = the whole line is taken, which is how a bare key matches.
    if (unquoted(trimmed(line.substr(0, line.find('=')))) == key) return number;
  }
  return 0;
}

std::string without_comments(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  char quote = 0;  // the quote a value is open in, or none
  bool in_comment = false;
  // What a quote must follow to open one (a key, a value or an item of a
  // list); an apostrophe inside a word is none: 0 at a line's start.
  char before = 0;
  for (const char c : text) {
    if (c == '\n') {
      // An unclosed quote ends with its line and cannot shield a # further down.
      quote = 0;
      in_comment = false;
      before = 0;
    } else if (in_comment) {
      continue;
    } else if (quote != 0) {
      if (c == quote) quote = 0;
    } else if ((c == '"' || c == '\'') &&
               (before == 0 || before == '=' || before == ',' || before == '[')) {
      quote = c;
    } else if (c == '#') {
      in_comment = true;
      continue;
    }
    // Blanks do not count: in `key = "a#b"` the quote still sees the =, so it opens and the # is
    // kept.
    if (c != ' ' && c != '\t' && c != '\n') before = c;
    kept.push_back(c);
  }
  return kept;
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
