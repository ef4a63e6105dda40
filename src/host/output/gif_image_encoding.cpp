#include "host/output/gif_image_encoding.h"

#include <gif_lib.h>

#include <new>

namespace host {

namespace {

// giflib's output into memory.
int append_bytes(GifFileType* gif, const unsigned char* bytes, int count) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + count);
  return count;
}

// A colour map that giflib copies where it keeps one.
struct colour_map {
  explicit colour_map(const std::array<pc::model::rgb, 256>& palette) {
    GifColorType colours[256];
    for (std::size_t i = 0; i < palette.size(); ++i) {
      colours[i] = {palette[i].red, palette[i].green, palette[i].blue};
    }
    map = GifMakeMapObject(256, colours);
    if (!map) throw std::bad_alloc();
  }
  ~colour_map() { GifFreeMapObject(map); }
  colour_map(const colour_map&) = delete;
  colour_map& operator=(const colour_map&) = delete;
  ColorMapObject* map;
};

// A GIF in memory, closed however the encoding ends.
struct memory_gif {
  explicit memory_gif(std::vector<uint8_t>& out) {
    int error = 0;
    gif = EGifOpen(&out, append_bytes, &error);
    if (!gif) throw std::bad_alloc();
    EGifSetGifVersion(gif, true);
  }
  ~memory_gif() {
    if (gif->Image.ColorMap != nullptr) {
      // giflib keeps its own copy of a local colour map after the image,
      // and 5.2.1 never frees the last one.
      GifFreeMapObject(gif->Image.ColorMap);
      gif->Image.ColorMap = nullptr;
    }
    int error = 0;
    EGifCloseFile(gif, &error);
  }
  memory_gif(const memory_gif&) = delete;
  memory_gif& operator=(const memory_gif&) = delete;
  void check(int result) const {
    if (result != GIF_OK) throw std::bad_alloc();  // memory is all it can lack
  }
  GifFileType* gif;
};

}  // namespace

std::vector<uint8_t> encode_gif_image(const gif_image& image, int width, int height,
                                      const std::array<pc::model::rgb, 256>& global_palette) {
  std::vector<uint8_t> out;
  memory_gif file(out);
  // An image needs the screen descriptor before it, which is left out of
  // what is given back.
  const colour_map global(global_palette);
  file.check(EGifPutScreenDesc(file.gif, width, height, 8, 0, global.map));
  const auto image_start = static_cast<std::ptrdiff_t>(out.size());
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = image.delay;
  control.TransparentColor = image.transparent;
  GifByteType extension[4];
  const size_t length = EGifGCBToExtension(&control, extension);
  file.check(
      EGifPutExtension(file.gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension));
  std::optional<colour_map> local;
  if (image.local_palette) local.emplace(*image.local_palette);
  file.check(EGifPutImageDesc(file.gif, image.left, image.top, image.columns, image.rows, false,
                              local ? local->map : nullptr));
  for (int y = 0; y < image.rows; ++y) {
    // giflib takes the line as writable but only reads it.
    auto* line = const_cast<GifPixelType*>(image.pixels.data()) +
                 static_cast<std::size_t>(y) * static_cast<std::size_t>(image.columns);
    file.check(EGifPutLine(file.gif, line, image.columns));
  }
  // The image's last line has flushed its data; the file's trailer, which
  // closing adds, is not the image's.
  return std::vector<uint8_t>(out.begin() + image_start, out.end());
}

}  // namespace host
