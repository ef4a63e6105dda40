#include "host/output/indexed_png.h"

#include <png.h>

namespace host {

namespace {

// What libpng's callbacks share with the caller. libpng reports errors by
// longjmp, so everything that must outlive one lives here, outside the
// jumping frame.
struct png_session {
  png_sink sink = nullptr;
  void* context = nullptr;
  std::string error;
};

void on_error(png_structp png, png_const_charp message) {
  static_cast<png_session*>(png_get_error_ptr(png))->error = message;
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void on_write(png_structp png, png_bytep data, size_t length) {
  const png_session* s = static_cast<png_session*>(png_get_io_ptr(png));
  if (!s->sink(s->context, data, length)) png_error(png, "Write Error");
}

void on_flush(png_structp) {}

// Only plain C data is live across the setjmp; false when libpng failed.
bool write_png(png_structp png, png_infop info, const indexed_png_image* image,
               const png_color* palette) {
  if (setjmp(png_jmpbuf(png))) {
    return false;
  }
  png_set_IHDR(png, info, static_cast<png_uint_32>(image->width),
               static_cast<png_uint_32>(image->height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, 256);
  png_byte alpha = 0;
  if (image->transparent_zero) {
    png_set_tRNS(png, info, &alpha, 1, nullptr);
  }
  if (image->compression_level >= 0) {
    png_set_compression_level(png, image->compression_level);
  }
  png_write_info(png, info);
  for (int y = 0; y < image->height; ++y) {
    png_write_row(png, image->indices + static_cast<std::size_t>(y) * image->width);
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::optional<png_failure> encode_indexed_png(const indexed_png_image& image, png_sink sink,
                                              void* context) {
  png_color palette[256];
  for (std::size_t i = 0; i < 256; ++i) {
    palette[i] = {image.palette[i].red, image.palette[i].green, image.palette[i].blue};
  }
  png_session session;
  session.sink = sink;
  session.context = context;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &session, on_error, on_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return png_failure{"", true};
  }
  png_set_write_fn(png, &session, on_write, on_flush);
  const bool written = write_png(png, info, &image, palette);
  png_destroy_write_struct(&png, &info);
  if (!written) return png_failure{session.error, false};
  return std::nullopt;
}

}  // namespace host
