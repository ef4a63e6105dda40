#include "host/output/gif_frame.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "host/output/gif_image_encoding.h"

namespace host {

namespace {

constexpr uint64_t longest_delay = 0xFFFF;  // what a frame's 16-bit delay holds
constexpr int chunk = 8;                    // pixels compared at once

uint32_t colour_of(const pc::model::rgb& c) {
  return uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | c.blue;
}

std::array<uint32_t, 256> colours_of(const std::array<pc::model::rgb, 256>& palette) {
  std::array<uint32_t, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = colour_of(palette[i]);
  return colours;
}

bool same_chunk(const uint8_t* a, const uint8_t* b) {
  uint64_t x = 0, y = 0;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  return x == y;
}

// Where the colours of one picture differ from those of another. Under one
// palette equal indices are equal colours, so runs of them are passed over
// without looking the colours up.
class colour_change {
 public:
  colour_change(const gif_picture& before, const gif_picture& picture)
      : before_(before.indices.data()),
        now_(picture.indices.data()),
        then_colours_(colours_of(before.palette)),
        now_colours_(colours_of(picture.palette)),
        one_palette_(before.palette == picture.palette) {}

  bool kept(std::size_t i) const { return now_colours_[now_[i]] == then_colours_[before_[i]]; }
  // Whether the `chunk` pixels from `i` all keep their indices and colours.
  bool chunk_kept(std::size_t i) const { return one_palette_ && same_chunk(now_ + i, before_ + i); }

 private:
  const uint8_t* before_;
  const uint8_t* now_;
  std::array<uint32_t, 256> then_colours_;
  std::array<uint32_t, 256> now_colours_;
  bool one_palette_;
};

struct rectangle {
  int left, top, right, bottom;
};

// The rectangle of the pixels whose colours change, and the indices they
// take on.
rectangle changed_rectangle(const colour_change& change, const gif_picture& picture, int width,
                            int height, std::array<bool, 256>& used) {
  rectangle changed{width, height, -1, -1};
  for (int y = 0; y < height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    int first = width, last = -1;
    const auto look = [&](int x) {
      const std::size_t i = row + static_cast<std::size_t>(x);
      if (change.kept(i)) return;
      used[picture.indices[i]] = true;
      first = std::min(first, x);
      last = x;
    };
    int x = 0;
    for (; x + chunk <= width; x += chunk) {
      if (change.chunk_kept(row + static_cast<std::size_t>(x))) continue;
      for (int k = 0; k < chunk; ++k) look(x + k);
    }
    for (; x < width; ++x) look(x);
    if (last < 0) continue;
    changed.left = std::min(changed.left, first);
    changed.right = std::max(changed.right, last);
    changed.top = std::min(changed.top, y);
    changed.bottom = y;
  }
  return changed;
}

}  // namespace

bool same_colours(const gif_picture& a, const gif_picture& b) {
  const colour_change change(a, b);
  const std::size_t count = a.indices.size();
  std::size_t i = 0;
  for (; i + chunk <= count; i += chunk) {
    if (change.chunk_kept(i)) continue;
    for (std::size_t k = i; k < i + chunk; ++k) {
      if (!change.kept(k)) return false;
    }
  }
  for (; i < count; ++i) {
    if (!change.kept(i)) return false;
  }
  return true;
}

std::vector<uint8_t> encode_gif_frame(const gif_picture* before, const gif_picture& picture,
                                      uint64_t delay, int width, int height,
                                      const std::array<pc::model::rgb, 256>& global_palette) {
  // The rectangle whose colours differ from what is shown; all of the first.
  rectangle changed{0, 0, width - 1, height - 1};
  int transparent = NO_TRANSPARENT_COLOR;
  std::optional<colour_change> change;
  if (before) {
    change.emplace(*before, picture);
    std::array<bool, 256> used{};
    changed = changed_rectangle(*change, picture, width, height, used);
    if (changed.right < 0) {
      changed = {0, 0, 0, 0};  // nothing changed: one pixel carries the delay
    }
    // Within the rectangle, pixels that keep their colour are left
    // transparent where a colour index is free for it, which compresses
    // much better.
    const auto free_index = std::find(used.begin(), used.end(), false);
    if (free_index != used.end()) transparent = static_cast<int>(free_index - used.begin());
  }
  gif_image image;
  image.left = changed.left;
  image.top = changed.top;
  image.columns = changed.right - changed.left + 1;
  image.rows = changed.bottom - changed.top + 1;
  image.transparent = transparent;
  if (picture.palette != global_palette) image.local_palette = picture.palette;
  image.pixels.resize(static_cast<std::size_t>(image.columns) *
                      static_cast<std::size_t>(image.rows));
  uint8_t* out = image.pixels.data();
  const auto clear = static_cast<uint8_t>(transparent);
  for (int y = changed.top; y <= changed.bottom; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    const uint8_t* from = picture.indices.data() + row;
    if (transparent == NO_TRANSPARENT_COLOR) {
      std::copy(from + changed.left, from + changed.right + 1, out);
      out += image.columns;
      continue;
    }
    int x = changed.left;
    for (; x + chunk <= changed.right + 1; x += chunk) {
      if (change->chunk_kept(row + static_cast<std::size_t>(x))) {
        std::memset(out, clear, chunk);
        out += chunk;
        continue;
      }
      for (int k = x; k < x + chunk; ++k) {
        *out++ = change->kept(row + static_cast<std::size_t>(k)) ? clear : from[k];
      }
    }
    for (; x <= changed.right; ++x) {
      *out++ = change->kept(row + static_cast<std::size_t>(x)) ? clear : from[x];
    }
  }
  uint64_t left_over = delay;
  image.delay = static_cast<uint16_t>(std::min(left_over, longest_delay));
  std::vector<uint8_t> bytes = encode_gif_image(image, width, height, global_palette);
  left_over -= image.delay;
  // A delay too long for one frame goes on in frames of one unchanged pixel.
  if (left_over > 0) {
    image.left = image.top = 0;
    image.columns = image.rows = 1;
    image.transparent = NO_TRANSPARENT_COLOR;
    image.pixels.assign(1, picture.indices[0]);
  }
  while (left_over > 0) {
    image.delay = static_cast<uint16_t>(std::min(left_over, longest_delay));
    const std::vector<uint8_t> more = encode_gif_image(image, width, height, global_palette);
    bytes.insert(bytes.end(), more.begin(), more.end());
    left_over -= image.delay;
  }
  return bytes;
}

}  // namespace host
