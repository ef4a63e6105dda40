/*
 * Checks the text of a setting and turns it into a typed value, or into a message that quotes the
 * refused text. Each parser returns a parsed_value with either the value set and the error empty,
 * or no value and a translated message; a refusal is not thrown. The number parsers share strict
 * whole-text reading, and the capture list hands its pass numbers on to the pass list parser.
 */
#include "host/script/setting_values.h"

#include <algorithm>
#include <charconv>

#include "host/script/number_text.h"
#include "host/script/quoted_text.h"
#include "host/words/words.h"
#include "pc/model/virtual_clock.h"

namespace host {

namespace {

// The refusal of a value: `pattern` is a whole message, "expected ..., not %s".
template <typename T>
parsed_value<T> refused(const char* pattern, std::string_view text) {
  // The pattern must hold exactly one %s, which the quoted text fills.
  return {std::nullopt, format(pattern, host::quoted(text).c_str())};
}

// The whole text as a number of type T (no sign, blank or other text around it), or nothing.
template <typename T>
std::optional<T> read_number(std::string_view text) {
  T value{};
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, value);
  // from_chars stops at the first character that does not fit, so "12x" leaves end short of last;
  // a number too large for T comes back as an error.
  if (text.empty() || error != std::errc() || end != last) {
    return std::nullopt;
  }
  return value;
}

// Reads two characters without a bounds check, so the caller must know that at + 1 lies within the
// text.
bool two_digits(std::string_view text, std::size_t at) {
  return text[at] >= '0' && text[at] <= '9' && text[at + 1] >= '0' && text[at + 1] <= '9';
}

uint32_t two_digit_value(std::string_view text, std::size_t at) {
  return static_cast<uint32_t>((text[at] - '0') * 10 + (text[at + 1] - '0'));
}

}  // namespace

parsed_value<uint32_t> parse_time_of_day(std::string_view text) {
  const char* expected = tr("expected a time of day HH:MM:SS from 00:00:00 to 23:59:59, not %s");
  // The length is tested first, since the tests after it index up to position 7.
  if (text.size() != 8 || text[2] != ':' || text[5] != ':' || !two_digits(text, 0) ||
      !two_digits(text, 3) || !two_digits(text, 6)) {
    return refused<uint32_t>(expected, text);
  }
  const uint32_t hours = two_digit_value(text, 0);
  const uint32_t minutes = two_digit_value(text, 3);
  const uint32_t seconds = two_digit_value(text, 6);
  if (hours > 23 || minutes > 59 || seconds > 59) {
    return refused<uint32_t>(expected, text);
  }
  // "01:02:03" gives 3600 + 120 + 3 = 3723.
  return {hours * 3600 + minutes * 60 + seconds, {}};
}

parsed_value<double> parse_speed(std::string_view text) {
  const auto speed = read_double(text);
  // The range test is negated as a whole so that NaN, which fails both comparisons, is refused
  // too.
  if (!speed || !(*speed >= pc::model::slowest_speed && *speed <= pc::model::fastest_speed)) {
    return refused<double>(
        tr("expected a speed from 0.01 to 1000 (1 is the standard machine), not %s"), text);
  }
  return {*speed, {}};
}

parsed_value<uint32_t> parse_pass_count(std::string_view text) {
  const auto count = read_number<uint32_t>(text);
  if (!count) {
    return refused<uint32_t>(tr("expected a whole number of passes from 0 to 4294967295, not %s"),
                             text);
  }
  return {*count, {}};
}

parsed_value<int> parse_whole_number(std::string_view text, int least, int most) {
  // For int a leading minus is read, so "-5" gets as far as the range check.
  const auto number = read_number<int>(text);
  if (!number || *number < least || *number > most) {
    return {std::nullopt, format(tr("expected a whole number from %d to %d, not %s"), least, most,
                                 host::quoted(text).c_str())};
  }
  return {*number, {}};
}

parsed_value<std::string> parse_choice(std::string_view text,
                                       const std::vector<std::string_view>& choices) {
  if (std::find(choices.begin(), choices.end(), text) != choices.end()) {
    return {std::string(text), {}};
  }
  // The words are the option's own, the same in every language.
  std::string words;
  // Joins all choices but the last. Comparing i + 1 with the size keeps an empty list from
  // wrapping below zero.
  for (std::size_t i = 0; i + 1 < choices.size(); ++i) {
    words += (i == 0 ? "" : ", ") + std::string(choices[i]);
  }
  const std::string last = choices.empty() ? std::string() : std::string(choices.back());
  return {std::nullopt,
          choices.size() < 2
              ? format(tr("expected %s, not %s"), last.c_str(), host::quoted(text).c_str())
              // TRANSLATORS: the choices of a value, the last apart: "expected a, b or c, not "x"".
              : format(tr("expected %s or %s, not %s"), words.c_str(), last.c_str(),
                       host::quoted(text).c_str())};
}

parsed_value<std::set<uint32_t>> parse_pass_list(std::string_view text) {
  std::set<uint32_t> passes;
  std::size_t start = 0;
  // The <= gives an empty text, or the end after a trailing comma, one more turn with an empty
  // item, which is refused: "0,1," fails at start 4. After the last real item start is size + 1
  // and the loop ends.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const auto pass = read_number<uint32_t>(text.substr(start, comma - start));
    if (!pass) {
      return refused<std::set<uint32_t>>(tr("expected a list of passes such as 0,1,250, not %s"),
                                         text);
    }
    // A pass listed twice is kept once.
    passes.insert(*pass);
    start = comma + 1;
  }
  return {std::move(passes), {}};
}

parsed_value<capture_list> parse_capture_list(std::string_view text) {
  const auto refuse = [text] {
    return refused<capture_list>(tr("expected a list of passes such as 0,1,250, and start or "
                                    "end for the text screens, not %s"),
                                 text);
  };
  capture_list list;
  std::string passes;
  std::size_t from = 0;
  while (from <= text.size()) {
    const std::size_t comma = std::min(text.find(',', from), text.size());
    const std::string_view item = text.substr(from, comma - from);
    if (item == "start") {
      list.start_screen = true;
    } else if (item == "end") {
      list.end_screen = true;
    } else if (item.empty()) {
      // Refused here because joining would lose it: ",5" would otherwise reach the pass list
      // parser as "5".
      return refuse();
    } else {
      // Puts the numbers back together without the words, so "start,0,250,end" leaves "0,250".
      passes += (passes.empty() ? "" : ",") + std::string(item);
    }
    from = comma + 1;
  }
  // With only words given there are no passes to parse, and the pass list parser would refuse an
  // empty text.
  if (!passes.empty()) {
    parsed_value<std::set<uint32_t>> parsed = parse_pass_list(passes);
    // The inner message is dropped for one that quotes the whole text and mentions start and end.
    if (!parsed.value) return refuse();
    list.passes = std::move(*parsed.value);
  }
  return {std::move(list), {}};
}

}  // namespace host
