// An indexed PNG read back with libpng: its indices and its palette.
#pragma once

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "pc/model/vga.h"

namespace test_support {

namespace png_detail {
// Only plain data is live across libpng's error jump.
inline bool read_into(png_structp png, png_infop info, std::FILE* in,
                      pc::model::indexed_picture& picture) {
  // libpng reports an error by jumping back here, and any failure in the calls below then returns
  // false. The jump skips destructors, so no local object that needs one may be added to this
  // function.
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, in);
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
      png_get_bit_depth(png, info) != 8) {
    return false;
  }
  // Other formats have been refused above, so one pixel is exactly one byte and a row is as long
  // as the picture is wide.
  picture.width = static_cast<int>(png_get_image_width(png, info));
  picture.height = static_cast<int>(png_get_image_height(png, info));
  png_colorp colours = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &colours, &count);
  // The colours belong to the info structure and are copied before it is destroyed. Entries past
  // the file's count keep their initial value.
  for (int i = 0; i < count && i < 256; ++i) {
    picture.palette[static_cast<std::size_t>(i)] = {colours[i].red, colours[i].green,
                                                    colours[i].blue};
  }
  // The buffer must have its full size before the rows are read, since libpng writes straight into
  // it.
  picture.indices.resize(static_cast<std::size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    png_read_row(png, picture.indices.data() + static_cast<std::size_t>(y) * picture.width,
                 nullptr);
  }
  return true;
}
}  // namespace png_detail

inline pc::model::indexed_picture read_indexed_png(const std::filesystem::path& file) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) throw std::runtime_error("cannot open " + file.string());
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  pc::model::indexed_picture picture;
  const bool read = info && png_detail::read_into(png, info, in, picture);
  // Runs after success and failure alike, before the throw, so neither the structures nor the open
  // file leak.
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(in);
  if (!read) throw std::runtime_error("cannot read " + file.string());
  return picture;
}

}  // namespace test_support
