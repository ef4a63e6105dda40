/*
 * Builds palettes, pictures and PNG bytes in memory for the tool tests, and a whole asset folder
 * on disk. The two PNG makers pack their pixels into rows and pass them to write_png, which drives
 * libpng directly and gathers its output in a vector. write_assets goes through picture_to_png
 * instead.
 */
#include "art_fixtures.h"

#include <png.h>

#include <csetjmp>
#include <stdexcept>

#include "art/build.h"
#include "art/data_files.h"
#include "art/files.h"
#include "art/png_codec.h"

namespace art::testing {

namespace {

void append(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Passing null instead would make libpng use its own flush, which takes the io pointer for a
// FILE*.
void no_flush(png_structp) {}

// Writes prepared rows; everything live across setjmp belongs to the caller.
bool write_rows(png_structp png, png_infop info, int width, int height, int bit_depth,
                int colour_type, const std::vector<png_color>* plte, std::vector<png_bytep>* rows) {
  // libpng reports an error by jumping back here, which skips destructors; so the vectors stay in
  // write_png, which cleans up and throws.
  if (setjmp(png_jmpbuf(png))) {
    return false;
  }
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
               bit_depth, colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!plte->empty()) {
    png_set_PLTE(png, info, plte->data(), static_cast<int>(plte->size()));
  }
  png_write_info(png, info);
  png_write_image(png, rows->data());
  png_write_end(png, nullptr);
  return true;
}

std::vector<uint8_t> write_png(int width, int height, int bit_depth, int colour_type,
                               const std::vector<png_color>& plte,
                               std::vector<std::vector<uint8_t>>& row_bytes) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, append, no_flush);
  std::vector<png_bytep> rows;
  for (auto& row : row_bytes) {
    rows.push_back(row.data());
  }
  const bool ok = write_rows(png, info, width, height, bit_depth, colour_type, &plte, &rows);
  png_destroy_write_struct(&png, &info);
  if (!ok) {
    throw std::runtime_error("test PNG writing failed");
  }
  return out;
}

}  // namespace

game_palette distinct_palette() {
  game_palette palette{};
  // Entry 0 keeps its black, as the loop starts at 1; entry 200 becomes (8, 50, 55).
  for (int i = 1; i < palette_entries; ++i) {
    palette[i] = rgb{static_cast<uint8_t>(i % 64), static_cast<uint8_t>((i / 4) % 64),
                     static_cast<uint8_t>(63 - i % 64)};
  }
  return palette;
}

picture patterned(int width, int height, int seed) {
  picture picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Adding 1 after the remainder keeps the index in 1 to 255, away from 0, the transparent one
      // in sprites.
      picture.at(x, y) = static_cast<uint8_t>((x * 7 + y * 13 + seed) % 255 + 1);
    }
  }
  return picture;
}

std::vector<uint8_t> non_indexed_png(int colour_type, int width, int height) {
  int channels = 1;
  if (colour_type == PNG_COLOR_TYPE_RGB) {
    channels = 3;
  } else if (colour_type == PNG_COLOR_TYPE_RGB_ALPHA) {
    channels = 4;
  } else if (colour_type == PNG_COLOR_TYPE_GRAY_ALPHA) {
    channels = 2;
  }
  // Eight bits a sample make one byte a channel: an RGB row 20 wide has 60 bytes, all 40.
  std::vector<std::vector<uint8_t>> rows(
      static_cast<size_t>(height), std::vector<uint8_t>(static_cast<size_t>(width * channels), 40));
  return write_png(width, height, 8, colour_type, {}, rows);
}

std::vector<uint8_t> indexed_png(const picture& picture, int bit_depth,
                                 const std::vector<rgb>& plte) {
  const int per_byte = 8 / bit_depth;
  std::vector<std::vector<uint8_t>> rows;
  for (int y = 0; y < picture.height; ++y) {
    // Rounded up to whole bytes: 20 pixels at 1 bit need (20 + 7) / 8 = 3.
    std::vector<uint8_t> row(static_cast<size_t>((picture.width + per_byte - 1) / per_byte), 0);
    for (int x = 0; x < picture.width; ++x) {
      // The leftmost pixel takes the highest bits: at 2 bits, x = 5 goes into byte 1 with a shift
      // of 8 - 2 * 2 = 4. An index too large for the depth would spill into its neighbour.
      const int shift = 8 - bit_depth * (x % per_byte + 1);
      row[static_cast<size_t>(x / per_byte)] |= static_cast<uint8_t>(picture.at(x, y) << shift);
    }
    rows.push_back(row);
  }
  std::vector<png_color> colours;
  for (const rgb& c : plte) {
    colours.push_back(png_color{c.r, c.g, c.b});
  }
  return write_png(picture.width, picture.height, bit_depth, PNG_COLOR_TYPE_PALETTE, colours, rows);
}

std::vector<rgb> plte_of(const game_palette& palette) {
  const auto rgb8 = palette_to_rgb8(palette);
  return std::vector<rgb>(rgb8.begin(), rgb8.end());
}

void write_assets(const std::filesystem::path& dir, const game_palette& palette) {
  std::filesystem::create_directories(dir);
  const std::string text = format_palette_text(palette);
  write_file_bytes((dir / "palette.txt").string(), std::vector<uint8_t>(text.begin(), text.end()));
  int seed = 0;
  for (const picture_kind& kind : picture_kinds()) {
    // Seeds follow the order of picture_kinds(); build_test.cpp counts on the title getting 0.
    const picture picture = patterned(kind.width, kind.height, seed++);
    write_file_bytes((dir / kind.asset_name).string(), picture_to_png(picture, kind, palette));
  }
}

}  // namespace art::testing
