// An animated GIF read back with giflib, each frame composed onto the canvas
// as a viewer shows it.
#pragma once

#include <gif_lib.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "pc/model/vga.h"

namespace test_support {

// The rectangle is the part of the canvas the frame itself stores; canvas is the full picture once
// that part is drawn.
struct decoded_frame {
  int left = 0, top = 0, width = 0, height = 0;
  int delay = 0;                              // hundredths of a second
  std::array<pc::model::rgb, 256> palette{};  // the frame's colour map
  std::vector<pc::model::rgb> canvas;         // the whole canvas after the frame
};

// Throws std::runtime_error if the file cannot be opened or decoded. canvas_width may be null and
// is written only after decoding succeeds.
inline std::vector<decoded_frame> decode_gif(const std::filesystem::path& file,
                                             int* canvas_width = nullptr) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
  if (!gif) throw std::runtime_error("cannot open " + file.string());
  if (DGifSlurp(gif) != GIF_OK) {
    // Nothing else owns the handle, so it is closed before the throw.
    DGifCloseFile(gif, &error);
    throw std::runtime_error("cannot decode " + file.string());
  }
  if (canvas_width) *canvas_width = gif->SWidth;
  std::vector<decoded_frame> frames;
  // One canvas runs through the loop, each frame drawn over the last. The disposal mode is not
  // consulted, so this suits files whose frames stay in place.
  std::vector<pc::model::rgb> canvas(static_cast<std::size_t>(gif->SWidth) * gif->SHeight);
  for (int n = 0; n < gif->ImageCount; ++n) {
    const SavedImage& image = gif->SavedImages[n];
    GraphicsControlBlock control{};
    // A frame without a control block then has no transparent index; a zero left here would make
    // index 0 transparent.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, n, &control);
    // A frame's own map takes precedence over the file's global one.
    const ColorMapObject* map =
        image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    decoded_frame frame;
    frame.left = image.ImageDesc.Left;
    frame.top = image.ImageDesc.Top;
    frame.width = image.ImageDesc.Width;
    frame.height = image.ImageDesc.Height;
    frame.delay = control.DelayTime;
    for (int i = 0; i < map->ColorCount && i < 256; ++i) {
      frame.palette[static_cast<std::size_t>(i)] = {map->Colors[i].Red, map->Colors[i].Green,
                                                    map->Colors[i].Blue};
    }
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        const int index = image.RasterBits[y * frame.width + x];
        // A transparent pixel keeps what earlier frames left there.
        if (index == control.TransparentColor) continue;
        // Frame positions count from the canvas's corner: on a canvas 320 wide, the first pixel of
        // a frame at left 40, top 100 lands at 100 * 320 + 40 = 32040.
        canvas[static_cast<std::size_t>(frame.top + y) * gif->SWidth + frame.left + x] =
            frame.palette[static_cast<std::size_t>(index)];
      }
    }
    // Copied, not moved, because the next frame draws on the same canvas.
    frame.canvas = canvas;
    frames.push_back(std::move(frame));
  }
  DGifCloseFile(gif, &error);
  return frames;
}

// A picture's colours, as a canvas of the same size holds them.
inline std::vector<pc::model::rgb> colours_of(const pc::model::indexed_picture& picture) {
  // Holds colours rather than indices, so two indices of one colour compare equal.
  std::vector<pc::model::rgb> colours;
  colours.reserve(picture.indices.size());
  for (const uint8_t index : picture.indices) colours.push_back(picture.palette[index]);
  return colours;
}

}  // namespace test_support
