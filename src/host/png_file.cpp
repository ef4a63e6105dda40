/*
 * Opens the target file, copies the picture's palette into libpng's own colour type and encodes
 * the rows through write_png. A failure to open or to write becomes a std::runtime_error that
 * names the file.
 */
#include "host/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace host {

namespace {

// unique_ptr calls this only for a non-null pointer, so a failed fopen never reaches fclose.
struct file_closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// libpng reports errors by jumping back here, so only plain C data is live
// across the setjmp; gives false when libpng failed.
bool write_png(png_structp png, png_infop info, std::FILE* out,
               const pc::model::indexed_picture& picture, const png_color* palette) {
  // The first return gives 0 and goes on to the writing; a jump from libpng returns here with
  // another value.
  if (setjmp(png_jmpbuf(png))) {
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, 256);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) {
    // Rows lie end to end: at a width of 320, row 2 starts at index 640. The cast makes the
    // product a std::size_t, not an int.
    png_write_row(png, picture.indices.data() + static_cast<std::size_t>(y) * picture.width);
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

void write_indexed_png(const std::filesystem::path& file,
                       const pc::model::indexed_picture& picture) {
  const std::unique_ptr<std::FILE, file_closer> out(std::fopen(file.c_str(), "wb"));
  if (!out) {
    throw std::runtime_error("cannot write " + file.string() + ": " + std::strerror(errno));
  }
  png_color palette[256];
  for (std::size_t i = 0; i < 256; ++i) {
    palette[i] = {picture.palette[i].red, picture.palette[i].green, picture.palette[i].blue};
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Successful calls need not clear errno, so an old value could be taken for this write's error.
  errno = 0;
  const bool written = info != nullptr && write_png(png, info, out.get(), picture, palette);
  png_destroy_write_struct(&png, &info);
  // Bytes may still sit in stdio's buffer, so a full disk may show only at the flush.
  if (!written || std::fflush(out.get()) != 0 || std::ferror(out.get())) {
    const int error = errno;
    throw std::runtime_error("cannot write " + file.string() + ": " +
                             (error != 0 ? std::strerror(error) : "the PNG library failed"));
  }
}

}  // namespace host
