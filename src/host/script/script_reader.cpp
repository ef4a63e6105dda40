#include "host/script/script_reader.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "host/script/key_names.h"
#include "host/script/number_text.h"
#include "host/script/quoted_text.h"
#include "host/script/setting_values.h"
#include "host/words/quoted_name.h"
#include "host/words/words.h"

namespace host {

namespace {

// Left in place, these bytes would stick to the first word and make a first line such as 0 esc
// down fail as a bad pass.
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view without_trailing_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// Splits at runs of spaces and tabs, so no word is empty and a blank line gives an empty list. The
// words are views into the line's text and must not outlive it.
std::vector<std::string_view> split_words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_blank(line[i])) {
      ++i;
    }
    const std::size_t start = i;
    while (i < line.size() && !is_blank(line[i])) {
      ++i;
    }
    if (i > start) {
      words.push_back(line.substr(start, i - start));
    }
  }
  return words;
}

std::optional<uint32_t> parse_pass(std::string_view word) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) {
    return std::nullopt;
  }
  return value;
}

std::optional<uint8_t> parse_hex_byte(std::string_view word) {
  if (word.size() != 4 || word[0] != '0' || (word[1] != 'x' && word[1] != 'X')) {
    return std::nullopt;
  }
  unsigned value = 0;
  const auto [end, error] = std::from_chars(word.data() + 2, word.data() + 4, value, 16);
  if (error != std::errc() || end != word.data() + 4) {
    return std::nullopt;
  }
  return static_cast<uint8_t>(value);
}

std::optional<uint8_t> parse_key(std::string_view word) {
  if (const key_name* key = key_named(word)) {
    return key->make_code;
  }
  const auto code = parse_hex_byte(word);
  if (code && *code < 0x80) {
    return code;
  }
  return std::nullopt;
}

// The negated test also refuses NaN, for which the comparison is false; infinity fails the upper
// bound of 86400 seconds, one day. Both 0 and 86400 are accepted.
std::optional<double> parse_seconds(std::string_view word) {
  const auto value = read_double(word);
  if (!value || !(*value >= 0) || *value > 86400) {
    return std::nullopt;
  }
  return value;
}

// Reads the lines of one script, keeping its place for messages.
class script_parser {
 public:
  // Keeps a reference, so the source name must outlive the parser.
  explicit script_parser(const std::string& source) : source_(source) {}

  // Good for one call: the result is moved out, and the line number and last pass are not reset.
  key_script parse(std::string_view text) {
    if (text.starts_with(byte_order_mark)) {
      text.remove_prefix(byte_order_mark.size());
    }
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
      ++line_number_;
      // Removed before the setting test, as a carriage return left in would become part of a
      // setting's value.
      if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
      }
      if (!read_setting(line)) {
        read_event(line);
      }
    }
    return std::move(script_);
  }

 private:
  script_error error(const std::string& what) const {
    return script_error(host::cut_text(source_) + ":" + std::to_string(line_number_) + ": " + what);
  }

  // No value means the text was refused, and the error that came with it follows the setting's
  // name in the message. A setting given twice keeps the last value.
  template <typename T>
  void take(std::optional<T>& setting, const char* name, const parsed_value<T>& value) {
    if (!value.value) {
      throw error(std::string(name) + ": " + value.error);
    }
    setting = value.value;
  }

  // A setting line, `# NAME VALUE` (the value is all that follows the one
  // space after the name); false for any other line.
  bool read_setting(std::string_view line) {
    // The space check keeps longer names apart: in "# speed 2" the space is at index 7 and the
    // value starts at 8, while "# speedy 2" has a y at 7 and stays a comment. "# speed" alone is a
    // comment too.
    const auto value_of = [&line](std::string_view name) -> std::optional<std::string_view> {
      if (line.starts_with("# ") && line.substr(2).starts_with(name) &&
          line.size() > 2 + name.size() && line[2 + name.size()] == ' ') {
        return without_trailing_blanks(line.substr(3 + name.size()));
      }
      return std::nullopt;
    };
    script_settings& settings = script_.settings;
    if (const auto time = value_of("start-time")) {
      take(settings.start_seconds, "start-time", parse_time_of_day(*time));
    } else if (const auto speed = value_of("speed")) {
      take(settings.speed, "speed", parse_speed(*speed));
    } else if (const auto passes = value_of("max-passes")) {
      take(settings.max_passes, "max-passes", parse_pass_count(*passes));
    } else {
      return false;
    }
    return true;
  }

  void read_event(std::string_view line) {
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
      line = line.substr(0, hash);
    }
    const auto words = split_words(line);
    if (words.empty()) {
      return;
    }
    const auto fail = [&](const std::string& why) {
      return error(why + ": " + host::quoted(line));
    };
    if (words.size() != 3) {
      throw fail(tr("expected PASS KEY ACTION"));
    }
    const auto pass = parse_pass(words[0]);
    if (!pass) {
      throw fail(tr("the pass must be a whole number from 0 to 4294967295"));
    }
    if (*pass < last_pass_) {
      throw fail(tr("the pass is smaller than the line before"));
    }
    last_pass_ = *pass;
    script_event event;
    event.pass = *pass;
    if (words[1] == "wait") {
      const auto seconds = parse_seconds(words[2]);
      // Tested before the seconds, so 3 wait x is reported for its pass, not its number.
      if (*pass != 0) {
        throw fail(tr("wait is only for the title screen, pass 0"));
      }
      if (!seconds) {
        throw fail(tr("wait needs a number of seconds"));
      }
      event.what = script_event::kind::title_wait;
      event.seconds = *seconds;
    } else if (words[1] == "byte") {
      // Takes the full range up to 0xFF, unlike a key, which must stay below 0x80.
      const auto byte = parse_hex_byte(words[2]);
      if (!byte) {
        throw fail(tr("byte needs a value written 0xNN"));
      }
      event.what = script_event::kind::raw_byte;
      event.code = *byte;
    } else {
      const auto key = parse_key(words[1]);
      if (!key) {
        throw fail(tr("unknown key (esc, left, right, up, down, space, enter or 0xNN below 0x80)"));
      }
      event.code = *key;
      if (words[2] == "down") {
        event.what = script_event::kind::key_down;
      } else if (words[2] == "up") {
        event.what = script_event::kind::key_up;
      } else {
        throw fail(tr("the action must be down or up"));
      }
    }
    script_.events.push_back(event);
  }

  const std::string& source_;
  key_script script_;
  uint32_t line_number_ = 0;
  uint32_t last_pass_ = 0;
};

struct file_closer {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

// The events hold no views, so the text and source need only last for this call.
key_script parse_script(std::string_view text, const std::string& source) {
  return script_parser(source).parse(text);
}

std::string read_script_text(const std::filesystem::path& file) {
  // In messages: quoted, control bytes escaped, so that they stay one line.
  const std::string shown = quoted_name(file);
  const std::unique_ptr<std::FILE, file_closer> in(std::fopen(file.c_str(), "rb"));
  if (!in) {
    throw script_error(
        format(tr("cannot read script %s: %s"), shown.c_str(), std::strerror(errno)));
  }
  std::string text;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in.get());
    text.append(buffer.data(), got);
    if (text.size() > largest_script_bytes) {
      throw script_error(
          format(tr("script %s is larger than %u MiB, far beyond any key script; not reading it"),
                 shown.c_str(), static_cast<unsigned>(largest_script_bytes >> 20)));
    }
    if (got < buffer.size()) {
      if (std::ferror(in.get())) {
        throw script_error(
            format(tr("cannot read script %s: %s"), shown.c_str(), std::strerror(errno)));
      }
      break;
    }
  }
  return text;
}

key_script read_script(const std::filesystem::path& file) {
  const std::string text = read_script_text(file);
  // FILE:LINE: as compilers write it, the name's control bytes escaped.
  return parse_script(text, escaped_control_bytes(file.string()));
}

}  // namespace host
