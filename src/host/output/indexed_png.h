// The one writer of indexed-colour PNGs on libpng, for torma's captures and
// screenshots and for torma-art's pictures: an 8-bit palette image with all
// 256 colours in its PLTE, no time or text chunks, so that the same picture
// always gives the same bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace host {

struct png_colour {
  uint8_t red, green, blue;
};

struct indexed_png_image {
  int width = 0;
  int height = 0;
  const uint8_t* indices = nullptr;       // width by height palette indices, row by row
  std::array<png_colour, 256> palette{};  // the PLTE
  bool transparent_zero = false;          // a tRNS chunk makes index 0 see-through
  int compression_level = -1;             // zlib's level, 0 to 9; -1 leaves libpng's own
};

// Takes the next of the file's bytes; false stops the writing (with errno
// saying why, where it is set).
using png_sink = bool (*)(void* context, const uint8_t* bytes, std::size_t count);

struct png_failure {
  std::string message;         // libpng's own words
  bool out_of_memory = false;  // libpng could not even begin
};

// Writes the image through `sink`; what went wrong, if anything did.
std::optional<png_failure> encode_indexed_png(const indexed_png_image& image, png_sink sink,
                                              void* context);

}  // namespace host
