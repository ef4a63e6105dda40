#include "host/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace host {

namespace {

struct file_closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using file_handle = std::unique_ptr<std::FILE, file_closer>;

[[noreturn]] void png_failed(png_structp png, png_const_charp message) {
  throw std::runtime_error(std::string("PNG: ") + message);
  (void)png;
}

}  // namespace

void write_indexed_png(const std::filesystem::path& file,
                       const pc::model::indexed_picture& picture) {
  file_handle out(std::fopen(file.c_str(), "wb"));
  if (!out) {
    throw std::runtime_error("cannot write " + file.string());
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_failed, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("cannot start PNG writer");
  }
  try {
    png_init_io(png, out.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette(256);
    for (std::size_t i = 0; i < 256; ++i) {
      palette[i] = {picture.palette[i].red, picture.palette[i].green, picture.palette[i].blue};
    }
    png_set_PLTE(png, info, palette.data(), 256);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y) {
      png_write_row(png, picture.indices.data() + static_cast<std::size_t>(y) * picture.width);
    }
    png_write_end(png, nullptr);
  } catch (...) {
    png_destroy_write_struct(&png, &info);
    throw;
  }
  png_destroy_write_struct(&png, &info);
  if (std::fflush(out.get()) != 0) {
    throw std::runtime_error("cannot write " + file.string());
  }
}

pc::model::indexed_picture read_indexed_png(const std::filesystem::path& file) {
  file_handle in(std::fopen(file.c_str(), "rb"));
  if (!in) {
    throw std::runtime_error("cannot read " + file.string());
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_failed, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    throw std::runtime_error("cannot start PNG reader");
  }
  pc::model::indexed_picture picture;
  try {
    png_init_io(png, in.get());
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
        png_get_bit_depth(png, info) != 8) {
      throw std::runtime_error(file.string() + " is not an 8-bit indexed PNG");
    }
    picture.width = static_cast<int>(png_get_image_width(png, info));
    picture.height = static_cast<int>(png_get_image_height(png, info));
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    for (int i = 0; i < count && i < 256; ++i) {
      picture.palette[static_cast<std::size_t>(i)] = {colours[i].red, colours[i].green,
                                                      colours[i].blue};
    }
    picture.indices.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
      png_read_row(png, picture.indices.data() + static_cast<std::size_t>(y) * picture.width,
                   nullptr);
    }
  } catch (...) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return picture;
}

}  // namespace host
