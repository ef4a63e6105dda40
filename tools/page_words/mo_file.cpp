/*
 * Reads a .mo file from memory into a catalogue. The reader settles the byte order from the magic
 * number, after which read_mo walks two parallel tables, originals and translations, whose entries
 * are a length and an offset of four bytes each. Strings stay views into the input until parts or
 * plural_rule_of copies them out.
 */
#include "page_words/mo_file.h"

#include <stdexcept>
#include <string_view>

namespace page_words {

namespace {

constexpr uint32_t magic = 0x950412de;

class reader {
 public:
  explicit reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {
    // This first read relies on swapped_ still being false. A file of the other byte order then
    // shows the magic reversed, and later words are swapped to match.
    const uint32_t first = word(0);
    if (first == magic) {
      swapped_ = false;
    } else if (first == swap(magic)) {
      swapped_ = true;
    } else {
      throw std::runtime_error("not a gettext catalogue (.mo)");
    }
  }

  uint32_t word(std::size_t at) const {
    if (at + 4 > bytes_.size()) throw std::runtime_error("the catalogue ends too soon");
    const uint32_t value = uint32_t{bytes_[at]} | uint32_t{bytes_[at + 1]} << 8 |
                           uint32_t{bytes_[at + 2]} << 16 | uint32_t{bytes_[at + 3]} << 24;
    return swapped_ ? swap(value) : value;
  }

  // The string that the table entry at `at` (length, offset) describes.
  std::string_view text(std::size_t at) const {
    const uint32_t length = word(at);
    const uint32_t offset = word(at + 4);
    // The test is >= because a string's closing NUL must lie in the file too: offset 96 with
    // length 4 needs at least 101 bytes.
    if (std::size_t{offset} + length >= bytes_.size()) {
      throw std::runtime_error("a string lies beyond the catalogue's end");
    }
    return {reinterpret_cast<const char*>(bytes_.data()) + offset, length};
  }

 private:
  static uint32_t swap(uint32_t v) {
    return v >> 24 | (v >> 8 & 0xff00) | (v << 8 & 0xff0000) | v << 24;
  }
  const std::vector<uint8_t>& bytes_;
  bool swapped_ = false;
};

// The parts of a string that NULs divide.
std::vector<std::string> parts(std::string_view text) {
  std::vector<std::string> pieces;
  std::size_t from = 0;
  for (;;) {
    const std::size_t nul = text.find('\0', from);
    pieces.emplace_back(text.substr(from, nul == std::string_view::npos ? nul : nul - from));
    if (nul == std::string_view::npos) return pieces;
    from = nul + 1;
  }
}

std::string plural_rule_of(std::string_view header) {
  const std::size_t line = header.find("Plural-Forms:");
  if (line == std::string_view::npos) return "n != 1";
  // "nplurals=" does not match, as an s follows its "plural". From "nplurals=2; plural=n>1;" the
  // result is "n>1"; the 7 below is the length of "plural=".
  const std::size_t start = header.find("plural=", line);
  const std::size_t end = header.find_first_of(";\n", start);
  if (start == std::string_view::npos || end == std::string_view::npos) {
    throw std::runtime_error("the Plural-Forms header has no plural= rule");
  }
  return std::string(header.substr(start + 7, end - start - 7));
}

}  // namespace

catalogue read_mo(const std::vector<uint8_t>& bytes) {
  const reader in(bytes);
  const uint32_t count = in.word(8);
  const uint32_t originals = in.word(12);
  const uint32_t translations = in.word(16);
  catalogue result;
  result.plural_rule = "n != 1";
  for (uint32_t i = 0; i < count; ++i) {
    const std::string_view english = in.text(originals + std::size_t{i} * 8);
    const std::string_view written = in.text(translations + std::size_t{i} * 8);
    // The entry with an empty msgid holds the catalogue's header, not a message.
    if (english.empty()) {
      result.plural_rule = plural_rule_of(written);
      continue;
    }
    // A context (msgctxt) comes before \4; the page uses none.
    if (english.find('\4') != std::string_view::npos) continue;
    result.messages.push_back({parts(english).front(), parts(written)});
  }
  return result;
}

}  // namespace page_words
