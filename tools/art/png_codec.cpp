#include "art/png_codec.h"

#include <png.h>

#include <cstring>

#include "art/error.h"
#include "host/output/indexed_png.h"
#include "host/words/quoted_name.h"
#include "host/words/words.h"

namespace art {

using host::format;
using host::tr;

namespace {

// State shared with libpng's callbacks. libpng reports errors by longjmp, so
// everything that must survive one lives here, outside the jumping frame.
struct png_session {
  const std::vector<uint8_t>* input = nullptr;
  size_t read_pos = 0;
  std::vector<uint8_t>* output = nullptr;
  std::string error;
};

// Keeps the message, then jumps to the setjmp of the function that called libpng; an error handler
// must not return to libpng.
void on_error(png_structp png, png_const_charp message) {
  static_cast<png_session*>(png_get_error_ptr(png))->error = message;
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void on_read(png_structp png, png_bytep data, size_t length) {
  png_session* s = static_cast<png_session*>(png_get_io_ptr(png));
  // read_pos never passes the input's size, so the subtraction cannot wrap. A short read has to be
  // raised as an error, since this callback returns no count.
  if (s->input->size() - s->read_pos < length) {
    png_error(png, tr("file ends too soon"));
  }
  std::memcpy(data, s->input->data() + s->read_pos, length);
  s->read_pos += length;
}

void on_write(png_structp png, png_bytep data, size_t length) {
  png_session* s = static_cast<png_session*>(png_get_io_ptr(png));
  s->output->insert(s->output->end(), data, data + length);
}

void on_flush(png_structp) {}

// The largest picture side torma-art reads (the game's pictures are at most
// 320 wide), and the most an ancillary chunk may hold.
constexpr png_uint_32 largest_side = 4096;
constexpr png_alloc_size_t largest_chunk = 1024 * 1024;

// Every chunk's declared length fits in what is left of the file, checked
// before libpng reads (and makes room for) any of them.
bool chunks_fit(const std::vector<uint8_t>& bytes) {
  // Starts after the 8-byte signature. A chunk is a 4-byte big-endian length, a 4-byte type, the
  // data and a 4-byte CRC, so 12 bytes besides the data. A 13-byte IHDR at 8 puts the next chunk
  // at 8 + 12 + 13 = 33.
  std::size_t at = 8;
  while (at + 12 <= bytes.size()) {
    const uint32_t length = uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
                            uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
    // The loop condition guarantees at + 12 bytes, so this subtraction cannot wrap.
    if (length > bytes.size() - at - 12) return false;
    const bool end = std::memcmp(&bytes[at + 4], "IEND", 4) == 0;
    at += 12 + std::size_t{length};
    if (end) return true;
  }
  // No IEND was reached, so the file was cut short. Bytes after an IEND are not looked at.
  return false;
}

// Reads the whole file into `out`; returns false with s.error set on failure.
// Only plain C data is live across setjmp here.
bool read_png(png_structp png, png_infop info, indexed_png* out, int* colour_type,
              std::vector<png_bytep>* rows) {
  // setjmp returns 0 at first and non-zero when on_error jumps back. `out` and `rows` belong to
  // the caller, so their vectors are still destroyed normally after a jump.
  if (setjmp(png_jmpbuf(png))) {
    return false;
  }
  png_read_info(png, info);
  *colour_type = png_get_color_type(png, info);
  // Not a failed read: decode_indexed_png sees the colour type and words its own error.
  if (*colour_type != PNG_COLOR_TYPE_PALETTE) {
    return true;
  }
  // Spreads packed 1, 2 and 4-bit pixels to a byte each, which the row pointers below count on. It
  // must be set before png_read_update_info.
  png_set_packing(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (width > largest_side || height > largest_side) {
    png_error(png, tr("picture is too large"));
  }
  png_colorp colours = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &colours, &count) != 0) {
    for (int k = 0; k < count; ++k) {
      out->plte.push_back(rgb{colours[k].red, colours[k].green, colours[k].blue});
    }
  }
  // The pixels must have their full size before row pointers are taken, and keep it until reading
  // is done, since libpng writes straight into them.
  out->picture = picture(static_cast<int>(width), static_cast<int>(height));
  rows->resize(height);
  for (png_uint_32 y = 0; y < height; ++y) {
    (*rows)[y] = out->picture.pixels.data() + static_cast<size_t>(y) * width;
  }
  png_read_image(png, rows->data());
  // Reads on through IEND, so an error libpng raises after the pixels fails the file too.
  png_read_end(png, nullptr);
  return true;
}

// Takes the same steps as write_png without a palette, and a row is width * 4 bytes: at 48 wide,
// row 2 starts at byte 384.
bool write_rgba_png(png_structp png, png_infop info, int width, int height, const uint8_t* rgba,
                    std::vector<png_bytep>* rows) {
  if (setjmp(png_jmpbuf(png))) {
    return false;
  }
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  rows->resize(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    (*rows)[static_cast<size_t>(y)] =
        const_cast<png_bytep>(rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4);
  }
  png_write_image(png, rows->data());
  png_write_end(png, nullptr);
  return true;
}

const char* colour_type_name(int colour_type) {
  switch (colour_type) {
    case PNG_COLOR_TYPE_GRAY:
      return tr("greyscale");
    case PNG_COLOR_TYPE_RGB:
      return "RGB";
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return tr("greyscale with alpha");
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return "RGBA";
    default:
      return tr("unknown");
  }
}

}  // namespace

indexed_png decode_indexed_png(const std::vector<uint8_t>& bytes, const std::string& source) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    throw art_error(format(tr("%s: not a PNG file"), host::quoted_name(source).c_str()));
  }
  if (!chunks_fit(bytes)) {
    throw art_error(
        format(tr("%s: bad PNG: %s"), host::quoted_name(source).c_str(), tr("file ends too soon")));
  }
  png_session session;
  session.input = &bytes;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &session, on_error, on_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    throw art_error(format(tr("%s: out of memory"), host::quoted_name(source).c_str()));
  }
  png_set_read_fn(png, &session, on_read);
  // What a chunk may make libpng hold, and the largest picture: no file can
  // ask for more memory than its own pictures need.
  png_set_chunk_malloc_max(png, largest_chunk);
  png_set_user_limits(png, largest_side, largest_side);
  indexed_png result;
  int colour_type = -1;
  std::vector<png_bytep> rows;
  const bool ok = read_png(png, info, &result, &colour_type, &rows);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) {
    throw art_error(
        format(tr("%s: bad PNG: %s"), host::quoted_name(source).c_str(), session.error.c_str()));
  }
  if (colour_type != PNG_COLOR_TYPE_PALETTE) {
    throw art_error(format(tr("%s: colour type is %d (%s), not 3 (indexed); save it as an "
                              "indexed-colour PNG with the game palette"),
                           host::quoted_name(source).c_str(), colour_type,
                           colour_type_name(colour_type)));
  }
  return result;
}

std::vector<uint8_t> encode_indexed_png(const picture& picture,
                                        const std::array<rgb, palette_entries>& plte,
                                        bool transparent_zero) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height) {
    throw art_error(tr("cannot write an empty or malformed picture as PNG"));
  }
  host::indexed_png_image image;
  image.width = picture.width;
  image.height = picture.height;
  image.indices = picture.pixels.data();
  for (int k = 0; k < palette_entries; ++k) {
    image.palette[static_cast<size_t>(k)] = {plte[k].r, plte[k].g, plte[k].b};
  }
  image.transparent_zero = transparent_zero;
  image.compression_level = 9;
  std::vector<uint8_t> output;
  const auto to_bytes = [](void* bytes, const uint8_t* data, size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(bytes);
    out->insert(out->end(), data, data + count);
    return true;
  };
  if (const auto failure = host::encode_indexed_png(image, to_bytes, &output)) {
    if (failure->out_of_memory) throw art_error(tr("out of memory"));
    throw art_error(format(tr("PNG writing failed: %s"), failure->message.c_str()));
  }
  return output;
}

std::vector<uint8_t> encode_rgba_png(int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    throw art_error(tr("cannot write an empty or malformed picture as PNG"));
  }
  std::vector<uint8_t> output;
  png_session session;
  session.output = &output;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &session, on_error, on_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    throw art_error(tr("out of memory"));
  }
  png_set_write_fn(png, &session, on_write, on_flush);
  std::vector<png_bytep> rows;
  const bool ok = write_rgba_png(png, info, width, height, rgba.data(), &rows);
  png_destroy_write_struct(&png, &info);
  if (!ok) {
    throw art_error(format(tr("PNG writing failed: %s"), session.error.c_str()));
  }
  return output;
}

}  // namespace art
