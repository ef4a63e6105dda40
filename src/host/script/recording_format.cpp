#include "host/script/recording_format.h"

#include <charconv>
#include <cstdio>

#include "host/script/script_reader.h"
#include "host/words/words.h"

namespace host {

namespace {

struct ending_name {
  run_ending ending;
  const char* word;
};
constexpr ending_name ending_names[] = {
    {run_ending::all_eaten, "all-eaten"},
    {run_ending::time, "time"},
    {run_ending::esc, "esc"},
    {run_ending::max_passes, "max-passes"},
    {run_ending::closed, "closed"},
    {run_ending::signal, "signal"},
};

std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

template <typename T>
std::optional<T> whole_number(std::string_view word, int base = 10) {
  T value{};
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
  if (error != std::errc() || end != word.data() + word.size() || word.empty()) {
    return std::nullopt;
  }
  return value;
}

// "131.52" (or "131", "131.5") as hundredths.
std::optional<uint32_t> centiseconds_of(std::string_view word) {
  const std::size_t point = word.find('.');
  const auto whole = whole_number<uint32_t>(word.substr(0, point));
  if (!whole || *whole > 40'000'000) return std::nullopt;
  uint32_t hundredths = 0;
  if (point != std::string_view::npos) {
    const std::string_view fraction = word.substr(point + 1);
    if (fraction.empty() || fraction.size() > 2 || !whole_number<uint32_t>(fraction)) {
      return std::nullopt;
    }
    hundredths = *whole_number<uint32_t>(fraction) * (fraction.size() == 1 ? 10 : 1);
  }
  return *whole * 100 + hundredths;
}

// ENDING WORMS RAKS NET PASSES SECONDS, as six words.
std::optional<run_result> result_from(std::string_view ending_word, std::string_view worms_word,
                                      std::string_view raks_word, std::string_view net_word,
                                      std::string_view passes_word, std::string_view seconds_word) {
  const auto ending = ending_named(ending_word);
  const auto worms = whole_number<int>(worms_word);
  const auto raks = whole_number<int>(raks_word);
  const auto net = whole_number<int>(net_word);
  const auto passes = whole_number<uint32_t>(passes_word);
  const auto centiseconds = centiseconds_of(seconds_word);
  if (!ending || !worms || !raks || !net || *net > 1 || !passes || !centiseconds) {
    return std::nullopt;
  }
  return run_result{*ending, *worms, *raks, *net == 1, *passes, *centiseconds};
}

std::optional<run_result> result_of(const std::vector<std::string_view>& words) {
  // result ENDING worms W raks R net N passes P seconds S
  if (words.size() != 12 || words[2] != "worms" || words[4] != "raks" || words[6] != "net" ||
      words[8] != "passes" || words[10] != "seconds") {
    return std::nullopt;
  }
  return result_from(words[1], words[3], words[5], words[7], words[9], words[11]);
}

}  // namespace

const char* ending_word(run_ending ending) {
  for (const ending_name& name : ending_names) {
    if (name.ending == ending) return name.word;
  }
  return "?";
}

std::optional<run_ending> ending_named(std::string_view word) {
  for (const ending_name& name : ending_names) {
    if (word == name.word) return name.ending;
  }
  return std::nullopt;
}

const char* ending_phrase(run_ending ending) {
  switch (ending) {
    case run_ending::all_eaten:
      return tr("all eaten");
    case run_ending::time:
      return tr("time up");
    case run_ending::esc:
      return tr("Esc");
    case run_ending::max_passes:
      return tr("pass limit");
    case run_ending::closed:
      return tr("closed");
    case run_ending::signal:
      return tr("stopped by a signal");
  }
  return "?";
}

bool game_ended(run_ending ending) {
  return ending == run_ending::all_eaten || ending == run_ending::time || ending == run_ending::esc;
}

std::string format_recording_version(std::string_view torma_version) {
  return "# recording-format " + std::to_string(recording_format_version) + "\n# torma-version " +
         std::string(torma_version) + "\n";
}

std::string format_checkpoint(const checkpoint& point) {
  char digest[16];
  std::snprintf(digest, sizeof digest, "%08x", static_cast<unsigned>(point.digest));
  return "# checkpoint " + std::to_string(point.pass) + " " + digest + "\n";
}

std::string seconds_text(uint32_t centiseconds) {
  char text[24];
  std::snprintf(text, sizeof text, "%u.%02u", static_cast<unsigned>(centiseconds / 100),
                static_cast<unsigned>(centiseconds % 100));
  return text;
}

std::string format_result(const run_result& result) {
  return std::string("# result ") + ending_word(result.ending) + " worms " +
         std::to_string(result.worms) + " raks " + std::to_string(result.raks) + " net " +
         (result.net ? "1" : "0") + " passes " + std::to_string(result.passes) + " seconds " +
         seconds_text(result.centiseconds) + "\n";
}

std::string result_words(const run_result& result) {
  return std::string(ending_word(result.ending)) + " " + std::to_string(result.worms) + " " +
         std::to_string(result.raks) + " " + (result.net ? "1" : "0") + " " +
         std::to_string(result.passes) + " " + seconds_text(result.centiseconds);
}

std::optional<run_result> read_result_words(std::string_view text) {
  const auto words = words_of(text);
  if (words.size() != 6) return std::nullopt;
  return result_from(words[0], words[1], words[2], words[3], words[4], words[5]);
}

recording_facts read_recording_facts(std::string_view text, const std::string& source) {
  recording_facts facts;
  uint32_t line_number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++line_number;
    if (!line.starts_with("# ")) continue;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto words = words_of(line.substr(2));
    if (words.empty()) continue;
    const auto refuse = [&](const char* why) {
      return script_error(source + ":" + std::to_string(line_number) + ": " + why);
    };
    if (words[0] == "recording-format") {
      const auto version = words.size() == 2 ? whole_number<int>(words[1]) : std::nullopt;
      if (!version || *version < 1) {
        throw refuse(tr("recording-format needs a whole number"));
      }
      facts.format = *version;
    } else if (words[0] == "torma-version") {
      if (words.size() != 2) throw refuse(tr("torma-version needs one word"));
      facts.torma_version = std::string(words[1]);
    } else if (words[0] == "checkpoint") {
      const auto pass = words.size() == 3 ? whole_number<uint32_t>(words[1]) : std::nullopt;
      const auto digest = words.size() == 3 && words[2].size() == 8
                              ? whole_number<uint32_t>(words[2], 16)
                              : std::nullopt;
      if (!pass || !digest) {
        throw refuse(tr("a checkpoint is written PASS DIGEST (8 hexadecimal digits)"));
      }
      if (!facts.checkpoints.empty() && *pass <= facts.checkpoints.back().pass) {
        throw refuse(tr("the checkpoint's pass is not after the one before"));
      }
      facts.checkpoints.push_back({*pass, *digest});
    } else if (words[0] == "result") {
      facts.result = result_of(words);
      if (!facts.result) {
        throw refuse(tr("a result is written ENDING worms W raks R net 0|1 passes P seconds S"));
      }
    }
  }
  return facts;
}

}  // namespace host
