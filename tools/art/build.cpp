#include "art/build.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "art/error.h"
#include "art/files.h"
#include "host/words/quoted_name.h"
#include "host/words/words.h"

namespace art {

using host::format;
using host::tr;
using host::tr_n;

namespace {

std::string hex_colour(const rgb& c) {
  // Room for '#', six hex digits and the closing zero; this holds while each channel is at most
  // 255.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

std::string levels(const rgb& c) {
  return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}

}  // namespace

picture picture_from_png(const indexed_png& png, const picture_kind& kind,
                         const game_palette& palette, const std::string& source) {
  const picture& picture = png.picture;
  if (picture.width != kind.width || picture.height != kind.height) {
    throw art_error(format(tr("%s: is %dx%d, but %s must be %dx%d"),
                           host::quoted_name(source).c_str(), picture.width, picture.height,
                           std::string(kind.data_name).c_str(), kind.width, kind.height));
  }
  // Each index is checked once, at the first pixel that uses it.
  std::array<bool, palette_entries> checked{};
  if (kind.transparent_zero) {
    checked[0] = true;
  }
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t index = picture.at(x, y);
      if (checked[index]) {
        continue;
      }
      checked[index] = true;
      if (index >= png.plte.size()) {
        throw art_error(format(tr_n("%s: pixel (%d, %d) has index %u, but the file's palette has "
                                    "only %zu entry",
                                    "%s: pixel (%d, %d) has index %u, but the file's palette has "
                                    "only %zu entries",
                                    png.plte.size()),
                               host::quoted_name(source).c_str(), x, y,
                               static_cast<unsigned>(index), png.plte.size()));
      }
      const rgb& file_colour = png.plte[index];
      const rgb as_levels{channel_to_level(file_colour.r), channel_to_level(file_colour.g),
                          channel_to_level(file_colour.b)};
      if (as_levels != palette[index]) {
        throw art_error(format(
            tr("%s: pixel (%d, %d) has colour %s (levels %s), which is not in the game palette at "
               "its index %u (levels %s); the PNG's palette must be palette.txt's, in the same "
               "order (after changing palette.txt, run torma-art repalette; if an editor "
               "reordered the palette, re-save the PNG with the game palette)"),
            host::quoted_name(source).c_str(), x, y, hex_colour(file_colour).c_str(),
            levels(as_levels).c_str(), static_cast<unsigned>(index),
            levels(palette[index]).c_str()));
      }
    }
  }
  return picture;
}

std::vector<uint8_t> picture_to_png(const picture& picture, const picture_kind& kind,
                                    const game_palette& palette) {
  // The palette's levels are widened to the 8-bit channels a PNG stores. The kind decides whether
  // index 0 is marked transparent.
  return encode_indexed_png(picture, palette_to_rgb8(palette), kind.transparent_zero);
}

std::vector<uint8_t> palette_swatch_png(const game_palette& palette) {
  constexpr int cell = 16;
  picture swatches(16 * cell, 16 * cell);
  for (int y = 0; y < swatches.height; ++y) {
    for (int x = 0; x < swatches.width; ++x) {
      // Row of swatches times 16 plus column: pixel (35, 20) is in column 2 of row 1, so its index
      // is 18. The last swatch gives 15 * 16 + 15 = 255, which still fits a byte.
      swatches.at(x, y) = static_cast<uint8_t>((y / cell) * 16 + x / cell);
    }
  }
  // Index 0 stays opaque here, so that its colour can be seen like the others.
  return encode_indexed_png(swatches, palette_to_rgb8(palette), false);
}

std::vector<data_file> build_data(const std::string& assets_dir) {
  const std::filesystem::path dir(assets_dir);
  const std::string palette_path = (dir / palette_asset_name).string();
  const game_palette palette = parse_palette_text(read_file_text(palette_path), palette_path);
  std::vector<data_file> files;
  // The palette opens the list, and the pictures follow in the order of picture_kinds.
  files.push_back({std::string(palette_data_name), palette_to_bytes(palette)});
  for (const picture_kind& kind : picture_kinds()) {
    const std::string path = (dir / kind.asset_name).string();
    const indexed_png png = decode_indexed_png(read_file_bytes(path), path);
    // Must pass before the conversion below: it is what ties the size and the colours to this
    // kind.
    const picture picture = picture_from_png(png, kind, palette, path);
    files.push_back({std::string(kind.data_name), picture_to_data(picture, kind)});
  }
  return files;
}

std::vector<std::string> asset_files(const std::string& assets_dir) {
  const std::filesystem::path dir(assets_dir);
  std::vector<std::string> files = {(dir / palette_asset_name).string()};
  for (const picture_kind& kind : picture_kinds())
    files.push_back((dir / kind.asset_name).string());
  return files;
}

std::vector<std::string> data_files_in(const std::string& out_dir) {
  const std::filesystem::path dir(out_dir);
  std::vector<std::string> files = {(dir / palette_data_name).string()};
  for (const picture_kind& kind : picture_kinds()) files.push_back((dir / kind.data_name).string());
  return files;
}

void write_data(const std::vector<data_file>& files, const std::string& out_dir) {
  std::error_code error;
  std::filesystem::create_directories(out_dir, error);
  if (error) {
    throw art_error(format(tr("%s: cannot make the folder: %s"), host::quoted_name(out_dir).c_str(),
                           error.message().c_str()));
  }
  // All ten, or none: a failure leaves the folder's data files as they were.
  std::vector<file_bytes> outputs;
  for (const data_file& file : files) {
    outputs.push_back({(std::filesystem::path(out_dir) / file.name).string(), file.bytes});
  }
  write_files_together(outputs);
}

// The file's old palette is dropped unread and neither size nor colours are checked, since after a
// palette change the old colours are expected to differ.
std::vector<uint8_t> repalette_png(const std::vector<uint8_t>& png_bytes,
                                   const game_palette& palette, const std::string& source) {
  const indexed_png png = decode_indexed_png(png_bytes, source);
  const picture_kind* kind = kind_for_file_name(source);
  // A name that matches no kind counts as a sprite, with index 0 transparent. The null test must
  // come first, as it guards the access after it.
  const bool transparent_zero = kind == nullptr || kind->transparent_zero;
  return encode_indexed_png(png.picture, palette_to_rgb8(palette), transparent_zero);
}

}  // namespace art
