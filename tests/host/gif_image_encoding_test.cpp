#include "host/output/gif_image_encoding.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using host::gif_image;
using pc::model::rgb;

int append(GifFileType* gif, const unsigned char* bytes, int count) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + count);
  return count;
}

std::array<rgb, 256> palette(uint8_t shade) {
  std::array<rgb, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = {static_cast<uint8_t>(i), shade, static_cast<uint8_t>(255 - i)};
  }
  return colours;
}

ColorMapObject* map_of(const std::array<rgb, 256>& colours) {
  GifColorType entries[256];
  for (std::size_t i = 0; i < colours.size(); ++i) {
    entries[i] = {colours[i].red, colours[i].green, colours[i].blue};
  }
  return GifMakeMapObject(256, entries);
}

// The image as giflib writes it into a file of its own, line by line: the
// bytes after the screen descriptor, up to the trailer.
std::vector<uint8_t> giflib_bytes(const gif_image& image, const std::array<rgb, 256>& global) {
  std::vector<uint8_t> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, append, &error);
  EGifSetGifVersion(gif, true);
  ColorMapObject* global_map = map_of(global);
  EGifPutScreenDesc(gif, 320, 240, 8, 0, global_map);
  const std::size_t start = out.size();
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.DelayTime = image.delay;
  control.TransparentColor = image.transparent;
  GifByteType extension[4];
  EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE,
                   static_cast<int>(EGifGCBToExtension(&control, extension)), extension);
  ColorMapObject* local = image.local_palette ? map_of(*image.local_palette) : nullptr;
  EGifPutImageDesc(gif, image.left, image.top, image.columns, image.rows, false, local);
  std::vector<uint8_t> pixels = image.pixels;
  for (int y = 0; y < image.rows; ++y) {
    EGifPutLine(gif, pixels.data() + static_cast<std::size_t>(y * image.columns), image.columns);
  }
  const std::size_t end = out.size();
  if (gif->Image.ColorMap) {
    GifFreeMapObject(gif->Image.ColorMap);
    gif->Image.ColorMap = nullptr;
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(global_map);
  if (local) GifFreeMapObject(local);
  return {out.begin() + static_cast<std::ptrdiff_t>(start),
          out.begin() + static_cast<std::ptrdiff_t>(end)};
}

// The LZW data is the replay's own: it must be giflib's byte for byte, in
// long runs, in noise that fills the code table many times over, in one
// pixel, with a local palette and a transparent index; and the same again
// after other images, whose strings the thread's table has held.
TEST(gif_image_encoding, GivesTheBytesGiflibWrites) {
  struct image_case {
    const char* name;
    int left, top, columns, rows;
    int transparent;
    bool local;
    uint8_t (*pixel)(int x, int y, uint32_t& noise);
  };
  const image_case cases[] = {
      {"one colour", 0, 0, 320, 240, -1, false, [](int, int, uint32_t&) -> uint8_t { return 75; }},
      {"noise", 10, 20, 300, 200, 3, false,
       [](int, int, uint32_t& n) -> uint8_t {
         n = n * 1664525u + 1013904223u;
         return static_cast<uint8_t>(n >> 24);
       }},
      {"few colours in runs", 0, 0, 320, 240, 0, true,
       [](int x, int y, uint32_t& n) -> uint8_t {
         n = n * 1664525u + 1013904223u;
         return (n >> 28) == 0 ? static_cast<uint8_t>(n >> 20)
                               : static_cast<uint8_t>((x / 7 + y) % 5);
       }},
      {"one pixel", 0, 0, 1, 1, -1, false, [](int, int, uint32_t&) -> uint8_t { return 200; }},
  };
  const auto global = palette(40);
  for (int round = 0; round < 2; ++round) {
    for (const image_case& c : cases) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(round);
      gif_image image;
      image.left = c.left;
      image.top = c.top;
      image.columns = c.columns;
      image.rows = c.rows;
      image.delay = 7;
      image.transparent = c.transparent;
      if (c.local) image.local_palette = palette(90);
      uint32_t noise = 12345;
      for (int y = 0; y < c.rows; ++y) {
        for (int x = 0; x < c.columns; ++x) image.pixels.push_back(c.pixel(x, y, noise));
      }
      EXPECT_TRUE(host::encode_gif_image(image, 320, 240, global) == giflib_bytes(image, global));
    }
  }
}

}  // namespace
