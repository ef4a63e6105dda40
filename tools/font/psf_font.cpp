/*
 * Turns the bytes of a PSF font, version 1 or 2, into a console_font. parse_psf picks a parser by
 * the opening magic bytes, and both parsers take the same path: check the header, read the bitmaps
 * with read_glyphs, then walk the Unicode table behind them and record its entries through map.
 * One reader carries the position through all of this, so the reads must come in file order. Input
 * that runs short or fails a check ends in a font_error.
 */
#include "font/psf_font.h"

#include <zlib.h>

#include <algorithm>

#include <string>

namespace font {

namespace {

constexpr uint8_t psf1_magic[] = {0x36, 0x04};
constexpr uint8_t psf1_mode_512 = 0x01;
constexpr uint8_t psf1_mode_table = 0x06;  // a Unicode table, with or without sequences
constexpr uint16_t psf1_separator = 0xFFFF;
constexpr uint16_t psf1_sequence_start = 0xFFFE;

constexpr uint8_t psf2_magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr uint32_t psf2_has_table = 0x01;
// Neither 0xFF nor 0xFE occurs in UTF-8, so the table loop can tell these markers from the lead
// byte of a character.
constexpr uint8_t psf2_separator = 0xFF;
constexpr uint8_t psf2_sequence_start = 0xFE;

// A forward cursor over the file's bytes. It keeps only a reference, so the vector must outlive
// it. at_ never passes the end of the bytes, which the subtraction in take() relies on.
class reader {
 public:
  explicit reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  bool at_end() const { return at_ >= bytes_.size(); }
  std::size_t position() const { return at_; }
  void seek(std::size_t at) {
    if (at > bytes_.size()) throw font_error("the font file is cut short");
    at_ = at;
  }
  uint8_t byte() {
    if (at_end()) throw font_error("the font file is cut short");
    return bytes_[at_++];
  }
  uint16_t u16() {
    // The low byte is read in a statement of its own, because C++ does not fix which operand of |
    // is evaluated first. Bytes 34 12 give 0x1234.
    const uint16_t low = byte();
    return static_cast<uint16_t>(low | byte() << 8);
  }
  uint32_t u32() {
    const uint32_t low = u16();
    return low | uint32_t{u16()} << 16;
  }
  std::vector<uint8_t> take(std::size_t count) {
    if (count > bytes_.size() - at_) throw font_error("the font file is cut short");
    std::vector<uint8_t> out(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                             bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + count));
    at_ += count;
    return out;
  }

 private:
  const std::vector<uint8_t>& bytes_;
  std::size_t at_ = 0;
};

bool starts_with(const std::vector<uint8_t>& bytes, const uint8_t* magic, std::size_t n) {
  return bytes.size() >= n && std::equal(magic, magic + n, bytes.begin());
}

void read_glyphs(reader& in, console_font& font, std::size_t count) {
  const auto glyph_bytes = static_cast<std::size_t>(font.bytes_per_row() * font.height);
  for (std::size_t i = 0; i < count; ++i) font.glyphs.push_back(in.take(glyph_bytes));
}

// A glyph keeps the first code point mapped to it; a code point the first
// glyph that names it.
void map(console_font& font, char32_t code_point, std::size_t glyph) {
  font.glyph_of_code_point.emplace(code_point, glyph);
}

// One UTF-8 character; the lead byte is already read.
char32_t utf8_character(reader& in, uint8_t lead) {
  // The lead byte tells how many bytes follow, and the mask below keeps its payload bits. For E2
  // 96 BA, extra is 2 and the mask 0x0F leaves 2; the next bytes add 0x16 and 0x3A, giving 0x25BA.
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (lead < 0x80) return lead;
  // A lead of 0x80 to 0xBF is a continuation byte, which cannot start a character.
  if (extra == 0) throw font_error("bad UTF-8 in the font's Unicode table");
  char32_t code_point = lead & (0x3Fu >> extra);
  for (; extra > 0; --extra) {
    const uint8_t next = in.byte();
    if ((next & 0xC0) != 0x80) throw font_error("bad UTF-8 in the font's Unicode table");
    code_point = code_point << 6 | (next & 0x3F);
  }
  return code_point;
}

console_font parse_psf1(reader& in) {
  in.seek(2);
  const uint8_t mode = in.byte();
  console_font font;
  font.width = 8;
  font.height = in.byte();
  if (font.height == 0) throw font_error("the font's glyphs have no rows");
  if ((mode & psf1_mode_table) == 0) throw font_error("the font has no Unicode table");
  const std::size_t count = (mode & psf1_mode_512) ? 512 : 256;
  read_glyphs(in, font, count);
  for (std::size_t glyph = 0; glyph < count; ++glyph) {
    // Once a sequence starts, the rest of this glyph's entries are skipped up to the separator,
    // since a sequence stands for several code points together and the map is keyed by one.
    bool in_sequence = false;
    for (uint16_t entry; (entry = in.u16()) != psf1_separator;) {
      if (entry == psf1_sequence_start) in_sequence = true;
      if (!in_sequence) map(font, entry, glyph);
    }
  }
  return font;
}

console_font parse_psf2(reader& in) {
  in.seek(8);
  const uint32_t header_size = in.u32();
  const uint32_t flags = in.u32();
  const uint32_t count = in.u32();
  in.u32();  // bytes per glyph: follows from height and width
  console_font font;
  font.height = static_cast<int>(in.u32());
  font.width = static_cast<int>(in.u32());
  // A size above INT_MAX turns negative in the cast and is caught by the <= 0 tests. These limits
  // also bound how much read_glyphs can be asked to take.
  if (font.height <= 0 || font.height > 64 || font.width <= 0 || font.width > 64)
    throw font_error("the font's glyph size is out of range");
  if (count == 0 || count > 65536) throw font_error("the font's glyph count is out of range");
  if ((flags & psf2_has_table) == 0) throw font_error("the font has no Unicode table");
  // The glyphs start where the header says it ends, which may be beyond the fields read above.
  in.seek(header_size);
  read_glyphs(in, font, count);
  for (std::size_t glyph = 0; glyph < count; ++glyph) {
    bool in_sequence = false;
    for (uint8_t lead; (lead = in.byte()) != psf2_separator;) {
      if (lead == psf2_sequence_start) {
        in_sequence = true;
        continue;
      }
      const char32_t code_point = utf8_character(in, lead);
      if (!in_sequence) map(font, code_point, glyph);
    }
  }
  return font;
}

}  // namespace

// The pointer leads into glyphs, so it holds only while the font lives and that vector is
// unchanged. The parsers map only indices below the glyph count, so the lookup stays in range.
const std::vector<uint8_t>* console_font::glyph_for(char32_t code_point) const {
  const auto found = glyph_of_code_point.find(code_point);
  return found == glyph_of_code_point.end() ? nullptr : &glyphs[found->second];
}

console_font parse_psf(const std::vector<uint8_t>& bytes) {
  reader in(bytes);
  if (starts_with(bytes, psf2_magic, sizeof psf2_magic)) return parse_psf2(in);
  if (starts_with(bytes, psf1_magic, sizeof psf1_magic)) return parse_psf1(in);
  throw font_error("not a PSF console font");
}

std::vector<uint8_t> read_maybe_gzipped(const std::filesystem::path& file) {
  gzFile in = gzopen(file.c_str(), "rb");
  if (in == nullptr) throw font_error("cannot open " + file.string());
  std::vector<uint8_t> bytes;
  uint8_t buffer[16384];
  int got;
  // gzread passes a file that is not gzip through unchanged, so both kinds share this loop. It
  // gives 0 at the end and a negative number on an error.
  while ((got = gzread(in, buffer, sizeof buffer)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  int code = Z_OK;
  // The message is copied before gzclose, which frees the memory that gzerror's text lies in.
  const std::string reason = got < 0 ? gzerror(in, &code) : "";
  gzclose(in);
  if (got < 0) throw font_error("cannot read " + file.string() + ": " + reason);
  return bytes;
}

}  // namespace font
