// One frame of a replay made apart from the others, so that several can be
// made at once on threads of their own: what it takes to go from the picture
// written before to the next one. A decoder shows, after each frame, exactly
// the colours of that frame's picture, so the frame's bytes depend only on
// the two pictures, its delay and the file's global palette.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pc/model/vga.h"

namespace host {

// A picture as the replay shows it: `width` x `height` colour indices.
struct gif_picture {
  std::vector<uint8_t> indices;
  std::array<pc::model::rgb, 256> palette{};
};

// Whether `a` and `b` (of one size) show the same colour at every pixel.
bool same_colours(const gif_picture& a, const gif_picture& b);

// The bytes of the frame that shows `picture` for `delay` hundredths of a
// second after `before` (null: the file's first frame, which covers it
// all), in a file of `width` by `height` with `global_palette`: the
// rectangle whose colours change, pixels in it that keep their colour left
// transparent where an index is free for it, and a delay too long for one
// frame going on in frames of one unchanged pixel. Throws std::bad_alloc as
// encode_gif_image does.
std::vector<uint8_t> encode_gif_frame(const gif_picture* before, const gif_picture& picture,
                                      uint64_t delay, int width, int height,
                                      const std::array<pc::model::rgb, 256>& global_palette);

}  // namespace host
