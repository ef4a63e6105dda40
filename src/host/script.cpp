/*
 * Turns key script text into events and events back into text. load_script reads a whole file and
 * passes it to parse_script, which goes line by line and stops with a script_error at the first
 * line it cannot accept. The small word parsers return no value for a bad word, and parse_script
 * turns that into a message with source and line number. One table, named_keys, serves parsing,
 * character_for and format_event, so a key is read and written under the same name.
 */
#include "host/script.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "host/number_text.h"

namespace host {

namespace {

std::vector<std::string_view> split_words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
      ++i;
    }
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
      ++i;
    }
    if (i > start) {
      words.push_back(line.substr(start, i - start));
    }
  }
  return words;
}

// from_chars takes no sign for an unsigned type, and the end check refuses leftovers: 12 is
// accepted, while 12a, -1 and 4294967296 (one past uint32_t) are not.
std::optional<uint32_t> parse_pass(std::string_view word) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) {
    return std::nullopt;
  }
  return value;
}

// Exactly two digits must follow 0x, so the value is at most 0xFF and the cast loses nothing. 0x5
// fails on length, and 0x1G because reading ends before the G.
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

// Names match exactly, in lower case. A hex code must be below 0x80, since the high bit marks a
// release in PC scan codes; the byte action takes such values.
std::optional<uint8_t> parse_key(std::string_view word) {
  for (const key_name& key : named_keys()) {
    if (key.name == word) {
      return key.make_code;
    }
  }
  const auto code = parse_hex_byte(word);
  if (code && *code < 0x80) {
    return code;
  }
  return std::nullopt;
}

std::optional<double> parse_seconds(std::string_view word) {
  const auto value = read_number(word);
  if (!value || !(*value >= 0) || *value > 86400) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

const std::vector<key_name>& named_keys() {
  static const std::vector<key_name> keys = {
      {"esc", 0x01, 0x1B},  {"left", 0x4B, 0x00},  {"right", 0x4D, 0x00}, {"up", 0x48, 0x00},
      {"down", 0x50, 0x00}, {"space", 0x39, 0x20}, {"enter", 0x1C, 0x0D},
  };
  return keys;
}

// A result of 0 stands both for a listed key without a character (left, 0x4B) and for a code that
// is not in the table.
uint8_t character_for(uint8_t make_code) {
  for (const key_name& key : named_keys()) {
    if (key.make_code == make_code) {
      return key.character;
    }
  }
  return 0;
}

std::vector<script_event> parse_script(std::string_view text, const std::string& source) {
  std::vector<script_event> events;
  uint32_t line_number = 0;
  uint32_t last_pass = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack a newline: find then gives npos, and npos + 1 would wrap to 0 and
    // read the same line forever.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++line_number;
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
      line = line.substr(0, hash);
    }
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    const auto words = split_words(line);
    if (words.empty()) {
      continue;
    }
    // Captures by reference, so the message shows the line with its comment and carriage return
    // already removed.
    const auto fail = [&](const std::string& why) {
      return script_error(source + ":" + std::to_string(line_number) + ": " + why + ": \"" +
                          std::string(line) + "\"");
    };
    if (words.size() != 3) {
      throw fail("expected PASS KEY ACTION");
    }
    const auto pass = parse_pass(words[0]);
    if (!pass) {
      throw fail("the pass must be a whole number");
    }
    // Equal passes are allowed, so several events can share one: 5, 5, 9 is accepted, 5, 4 is not.
    if (*pass < last_pass) {
      throw fail("the pass is smaller than the line before");
    }
    last_pass = *pass;
    script_event event;
    event.pass = *pass;
    if (words[1] == "wait") {
      const auto seconds = parse_seconds(words[2]);
      if (*pass != 0) {
        throw fail("wait is only for the title screen, pass 0");
      }
      if (!seconds) {
        throw fail("wait needs a number of seconds");
      }
      event.what = script_event::kind::title_wait;
      event.seconds = *seconds;
    } else if (words[1] == "byte") {
      const auto byte = parse_hex_byte(words[2]);
      if (!byte) {
        throw fail("byte needs a value written 0xNN");
      }
      event.what = script_event::kind::raw_byte;
      event.code = *byte;
    } else {
      const auto key = parse_key(words[1]);
      if (!key) {
        throw fail("unknown key (esc, left, right, up, down, space, enter or 0xNN below 0x80)");
      }
      event.code = *key;
      if (words[2] == "down") {
        event.what = script_event::kind::key_down;
      } else if (words[2] == "up") {
        event.what = script_event::kind::key_up;
      } else {
        throw fail("the action must be down or up");
      }
    }
    events.push_back(event);
  }
  return events;
}

std::vector<script_event> load_script(const std::filesystem::path& file) {
  // Binary mode leaves the bytes as they are; parse_script itself removes the carriage return of a
  // CRLF line.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw script_error("cannot read script " + file.string());
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    throw script_error("cannot read script " + file.string());
  }
  return parse_script(text.str(), file.string());
}

// A key code in the table is written by name, another as 0x and two digits, the form
// parse_hex_byte needs: 0x1C gives enter, 0x1E stays 0x1E. Seconds are rounded to three decimals,
// so 1.23456 is written as 1.235.
std::string format_event(const script_event& event) {
  std::string line = std::to_string(event.pass) + " ";
  const auto key_word = [&] {
    for (const key_name& key : named_keys()) {
      if (key.make_code == event.code) {
        return std::string(key.name);
      }
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", event.code);
    return std::string(hex);
  };
  switch (event.what) {
    case script_event::kind::key_down:
      return line + key_word() + " down";
    case script_event::kind::key_up:
      return line + key_word() + " up";
    case script_event::kind::raw_byte: {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", event.code);
      return line + "byte " + hex;
    }
    case script_event::kind::title_wait: {
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%.3f", event.seconds);
      return line + "wait " + seconds;
    }
  }
  return line;
}

}  // namespace host
