#include "art/palette.h"

#include <charconv>
#include <cstdio>

#include "art/error.h"
#include "art/files.h"
#include "host/words/quoted_name.h"
#include "host/words/words.h"

namespace art {

using host::format;
using host::tr;
using host::tr_n;

namespace {

// Splits a line into whitespace-separated words.
std::vector<std::string_view> words_of(std::string_view line) {
  // '\r' counts as a gap, so lines ending in CR LF parse like the others; a blank line gives no
  // words.
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
      ++i;
    }
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
      ++i;
    }
    if (i > start) {
      words.push_back(line.substr(start, i - start));
    }
  }
  return words;
}

// Succeeds only if the whole word is a number that fits an int: "12x" stops before the end, and
// from_chars takes no plus sign, so "+5" fails. "-1" passes here and is left to the caller's range
// checks.
bool parse_int(std::string_view word, int& value) {
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  return ec == std::errc() && ptr == end;
}

}  // namespace

game_palette parse_palette_text(std::string_view text, const std::string& source) {
  // A byte-order mark, as some editors begin a UTF-8 file with.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  game_palette palette{};
  std::array<int, palette_entries> defined_on{};  // line of each entry, 0 if not yet seen
  int line_number = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_number;
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) {
      line = line.substr(0, hash);
    }
    const std::vector<std::string_view> words = words_of(line);
    if (words.empty()) {
      continue;
    }
    const std::string where = host::cut_text(source) + ":" + std::to_string(line_number) + ": ";
    if (words.size() != 4) {
      throw art_error(
          where + format(tr_n("expected \"index red green blue\", found %zu word",
                              "expected \"index red green blue\", found %zu words", words.size()),
                         words.size()));
    }
    int values[4];
    for (int k = 0; k < 4; ++k) {
      if (!parse_int(words[k], values[k])) {
        // Escaped here: a NUL in the word would end the text it is put in.
        const std::string word = without_control_bytes(std::string(words[k]));
        throw art_error(where + format(tr("\"%s\" is not a whole number"), word.c_str()));
      }
    }
    const int index = values[0];
    if (index < 0 || index >= palette_entries) {
      throw art_error(where + format(tr("index %d is outside 0-255"), index));
    }
    for (int k = 1; k < 4; ++k) {
      if (values[k] < 0 || values[k] > max_level) {
        throw art_error(
            where + format(tr("level %d is outside 0-63 (VGA DAC levels are 6-bit)"), values[k]));
      }
    }
    if (index == 0 && (values[1] != 0 || values[2] != 0 || values[3] != 0)) {
      throw art_error(where + tr("entry 0 must be 0 0 0: the game never loads it"));
    }
    if (defined_on[index] != 0) {
      throw art_error(where + format(tr("index %d already given on line %d"), index,
                                     static_cast<int>(defined_on[index])));
    }
    defined_on[index] = line_number;
    palette[index] = rgb{static_cast<uint8_t>(values[1]), static_cast<uint8_t>(values[2]),
                         static_cast<uint8_t>(values[3])};
  }
  for (int index = 0; index < palette_entries; ++index) {
    if (defined_on[index] == 0) {
      throw art_error(
          format(tr("%s: entry %d is missing"), host::quoted_name(source).c_str(), index));
    }
  }
  return palette;
}

std::string format_palette_text(const game_palette& palette) {
  std::string text = "# index red green blue (VGA DAC levels 0-63)\n";
  // The longest line, "255 255 255 255\n", is 16 characters and a NUL, so it fits.
  char line[32];
  for (int index = 0; index < palette_entries; ++index) {
    const rgb& c = palette[index];
    std::snprintf(line, sizeof line, "%d %d %d %d\n", index, c.r, c.g, c.b);
    text += line;
  }
  return text;
}

std::vector<uint8_t> palette_to_bytes(const game_palette& palette) {
  std::vector<uint8_t> bytes;
  bytes.reserve(palette_entries * 3);
  for (const rgb& c : palette) {
    bytes.push_back(c.r);
    bytes.push_back(c.g);
    bytes.push_back(c.b);
  }
  return bytes;
}

game_palette palette_from_bytes(const std::vector<uint8_t>& bytes, const std::string& source) {
  if (bytes.size() != palette_entries * 3) {
    throw art_error(format(tr_n("%s: a palette is 768 bytes, this is %zu byte",
                                "%s: a palette is 768 bytes, this is %zu bytes", bytes.size()),
                           host::quoted_name(source).c_str(), bytes.size()));
  }
  game_palette palette{};
  for (int index = 0; index < palette_entries; ++index) {
    const uint8_t* p = &bytes[static_cast<size_t>(index) * 3];
    if (p[0] > max_level || p[1] > max_level || p[2] > max_level) {
      throw art_error(format(tr("%s: entry %d has a level above 63"),
                             host::quoted_name(source).c_str(), index));
    }
    palette[index] = rgb{p[0], p[1], p[2]};
  }
  return palette;
}

game_palette load_palette_file(const std::string& path) {
  // The length test keeps size() - 4 from wrapping on a short path. The match is by exact case,
  // and a path that does not end in ".txt" is read as raw bytes.
  if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".txt") == 0) {
    return parse_palette_text(read_file_text(path), path);
  }
  return palette_from_bytes(read_file_bytes(path), path);
}

// The result uses the same rgb type but holds 8-bit channels, so it must not go to
// palette_to_bytes or format_palette_text, which expect levels.
std::array<rgb, palette_entries> palette_to_rgb8(const game_palette& palette) {
  std::array<rgb, palette_entries> rgb8{};
  for (int index = 0; index < palette_entries; ++index) {
    const rgb& c = palette[index];
    rgb8[index] = rgb{level_to_channel(c.r), level_to_channel(c.g), level_to_channel(c.b)};
  }
  return rgb8;
}

}  // namespace art
