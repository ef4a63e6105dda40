#include "art/icon.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "art/build.h"
#include "art/data_files.h"
#include "art/error.h"
#include "art/files.h"
#include "art/png_codec.h"
#include "host/words/words.h"

namespace art {

using host::format;
using host::tr;
using host::tr_n;

namespace {

// The tile the icon is drawn on, in sprite pixels, and where things go on it.
constexpr int tile = 48;
constexpr int sprite_x = 3;  // the predator's top left corner
constexpr int sprite_y = 2;
constexpr int shadow_dx = 3;  // its shadow, down and to the right
constexpr int shadow_dy = 4;
constexpr double corner_radius = 7.0;
// The colours the game fills the pond with, scatters as glints, and shades with.
constexpr uint8_t water = 75;
constexpr uint8_t glint = 2;
constexpr uint8_t shadow = 76;
constexpr std::array<std::array<int, 2>, 7> glints = {
    {{5, 40}, {9, 6}, {40, 9}, {43, 30}, {24, 44}, {36, 41}, {13, 26}}};

// The tile as palette indices.
picture compose(const picture& predator) {
  picture picture(tile, tile, water);
  for (const auto& [x, y] : glints) {
    picture.at(x, y) = glint;
  }
  for (int y = 0; y < predator.height; ++y) {
    for (int x = 0; x < predator.width; ++x) {
      if (predator.at(x, y) != 0) {
        picture.at(sprite_x + shadow_dx + x, sprite_y + shadow_dy + y) = shadow;
      }
    }
  }
  for (int y = 0; y < predator.height; ++y) {
    for (int x = 0; x < predator.width; ++x) {
      if (predator.at(x, y) != 0) {
        picture.at(sprite_x + x, sprite_y + y) = predator.at(x, y);
      }
    }
  }
  return picture;
}

// Whether a point of the tile lies inside its rounded outline.
bool inside_tile(double x, double y) {
  const double cx = std::clamp(x, corner_radius, tile - corner_radius);
  const double cy = std::clamp(y, corner_radius, tile - corner_radius);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= corner_radius * corner_radius;
}

}  // namespace

rgba_image make_icon(const picture& predator, const game_palette& palette, int size) {
  if (size < min_icon_size || size > max_icon_size) {
    throw art_error(
        format(tr("an icon is %d to %d pixels, not %d"), min_icon_size, max_icon_size, size));
  }
  if (predator.width != 40 || predator.height != 40) {
    throw art_error(tr("the predator sprite must be 40x40"));
  }
  const picture picture = compose(predator);
  const auto colours = palette_to_rgb8(palette);
  // Each icon pixel is the average of samples spread over the part of the
  // tile it covers: enough of them that every tile pixel it covers counts.
  const int samples = std::max(4, 2 * ((tile + size - 1) / size));
  const double step = static_cast<double>(tile) / size;
  rgba_image icon{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
  for (int oy = 0; oy < size; ++oy) {
    for (int ox = 0; ox < size; ++ox) {
      std::array<double, 3> sum{};
      int covered = 0;
      for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          const double x = (ox + (sx + 0.5) / samples) * step;
          const double y = (oy + (sy + 0.5) / samples) * step;
          if (!inside_tile(x, y)) {
            continue;
          }
          const rgb c = colours[picture.at(static_cast<int>(x), static_cast<int>(y))];
          sum[0] += c.r;
          sum[1] += c.g;
          sum[2] += c.b;
          ++covered;
        }
      }
      uint8_t* out = &icon.rgba[(static_cast<size_t>(oy) * size + ox) * 4];
      for (int k = 0; k < 3; ++k) {
        out[k] = covered == 0 ? 0 : static_cast<uint8_t>(std::lround(sum[k] / covered));
      }
      out[3] = static_cast<uint8_t>(std::lround(255.0 * covered / (samples * samples)));
    }
  }
  return icon;
}

rgba_image make_icon_from_assets(const std::string& assets_dir, int size) {
  const game_palette palette = load_palette_file(assets_dir + "/palette.txt");
  const std::string source = assets_dir + "/torm.png";
  const picture_kind* kind = kind_for_file_name("torm.pic");
  const picture predator =
      picture_from_png(decode_indexed_png(read_file_bytes(source), source), *kind, palette, source);
  return make_icon(predator, palette, size);
}

std::string icon_header(const rgba_image& icon) {
  std::string text =
      "// The window's icon, written by torma-art icon from the game's art.\n"
      "#pragma once\n\n"
      "inline constexpr int window_icon_size = " +
      std::to_string(icon.width) +
      ";\n"
      "// Red, green, blue and alpha of each pixel, row by row.\n"
      "inline constexpr unsigned char window_icon_rgba[] = {";
  for (size_t i = 0; i < icon.rgba.size(); ++i) {
    text += (i % 16 == 0 ? "\n    " : " ") + std::to_string(icon.rgba[i]) + ",";
  }
  text += "\n};\n";
  return text;
}

}  // namespace art
