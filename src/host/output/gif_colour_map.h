// A palette as giflib's colour map, freed with it; giflib copies it where it
// keeps one.
#pragma once

#include <gif_lib.h>

#include <array>
#include <cstddef>
#include <new>

#include "pc/model/vga.h"

namespace host {

struct gif_colour_map {
  explicit gif_colour_map(const std::array<pc::model::rgb, 256>& palette) {
    GifColorType colours[256];
    for (std::size_t i = 0; i < palette.size(); ++i) {
      colours[i] = {palette[i].red, palette[i].green, palette[i].blue};
    }
    map = GifMakeMapObject(256, colours);
    if (!map) throw std::bad_alloc();
  }
  ~gif_colour_map() { GifFreeMapObject(map); }
  gif_colour_map(const gif_colour_map&) = delete;
  gif_colour_map& operator=(const gif_colour_map&) = delete;
  ColorMapObject* map;
};

}  // namespace host
