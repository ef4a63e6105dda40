#include "host/output/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/output/output_file.h"
#include "host/words/words.h"

namespace host {

namespace {

// libpng's failures reach the user as torma's own message, not as its own
// lines on standard error.
void quiet_error(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void quiet_warning(png_structp, png_const_charp) {}

// libpng reports errors by jumping back here, so only plain C data is live
// across the setjmp; gives false when libpng failed.
bool write_png(png_structp png, png_infop info, std::FILE* out,
               const pc::model::indexed_picture& picture, const png_color* palette) {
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
    png_write_row(png, picture.indices.data() + static_cast<std::size_t>(y) * picture.width);
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::optional<output_file> write_indexed_png(const std::filesystem::path& file,
                                             const pc::model::indexed_picture& picture) {
  output_file out(file, "");
  png_color palette[256];
  for (std::size_t i = 0; i < 256; ++i) {
    palette[i] = {picture.palette[i].red, picture.palette[i].green, picture.palette[i].blue};
  }
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet_error, quiet_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  errno = 0;
  const bool written = info != nullptr && write_png(png, info, out.stream(), picture, palette);
  png_destroy_write_struct(&png, &info);
  if (!written) {
    if (errno == 0) out.fail(std::string(tr("the PNG library failed")));
    out.fail(errno);
  }
  out.finish();
  return out;
}

}  // namespace host
