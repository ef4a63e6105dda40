/*
 * Fills a folder with the game's data files from one generator with a fixed seed, so every call
 * writes the same bytes. Palette, sprites and title draw from it in that order, so a change to one
 * file's size or place changes the contents of those after it.
 */
#include "fixture_data.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace dos_test {

namespace {

class byte_source {
 public:
  // Gives bits 16 to 23 of the state, because the lowest bits of a generator modulo 2^32 repeat
  // after very few steps.
  uint8_t next() {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<uint8_t>(state_ >> 16);
  }

 private:
  uint32_t state_ = 2024;
};

void write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A failed open or write only marks the stream; the flush forces out buffered bytes first, so
  // this one test catches both.
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

void write_fixture_data(const std::filesystem::path& folder) {
  byte_source source;
  // Whole bytes, not just 6-bit levels: the DAC keeps the low six bits.
  std::vector<uint8_t> palette(768);
  for (uint8_t& level : palette) level = source.next();
  write(folder / "palette", palette);

  struct sprite_file {
    const char* name;
    std::size_t bytes;
  };
  const sprite_file sprites[] = {{"torm.pic", 1600}, {"lif.pic", 400}, {"worm.pic", 400},
                                 {"rak.pic", 400},   {"v1.pic", 400},  {"v2.pic", 400},
                                 {"tel.pic", 400},   {"korg.pic", 400}};
  for (const sprite_file& sprite : sprites) {
    std::vector<uint8_t> pixels(sprite.bytes);
    for (uint8_t& pixel : pixels) {
      const uint8_t colour = source.next();
      // Draws of 0 to 95 become 0, so the values 1 to 95 never occur in a sprite.
      pixel = colour < 96 ? 0 : colour;  // about 40 % transparent
    }
    write(folder / sprite.name, pixels);
  }

  std::vector<uint8_t> title(64000);
  for (uint8_t& pixel : title) pixel = source.next();
  write(folder / "title.pic", title);
}

}  // namespace dos_test
