#include "display/drawing.h"

#include "display/display_state.h"
#include "display/inlining.h"
#include "display/numbers.h"
#include "display/random.h"
#include "display/vga_mode.h"
#include "pc/pc.h"

namespace game {

namespace {

// Where the pixels go: read from the display record once per drawing call,
// since a store into video memory may change any object as far as the
// compiler knows, and it would read them again for every pixel.
struct page_layout {
  uint16_t row_bytes;
  uint16_t draw_offset;
};

page_layout current_layout() {
  return {static_cast<uint16_t>(display_state.row_bytes), display_state.draw_offset};
}

// One pixel, by its plane and its byte in the plane's row (x is column * 4 +
// plane): its plane selected, then its byte written. Offsets wrap around the
// window.
TORMA_ALWAYS_INLINE void write_plane_pixel(page_layout layout, unsigned plane, uint8_t column,
                                           int16_t y, int16_t colour) {
  pc::out_byte(sequencer_index_port, map_mask_register);
  pc::out_byte(sequencer_data_port, static_cast<uint8_t>(1u << plane));
  const uint16_t offset = static_cast<uint16_t>(
      column + static_cast<uint16_t>(y) * layout.row_bytes + layout.draw_offset);
  pc::write_video(offset, static_cast<uint8_t>(colour));
}

// One pixel by its place. The column byte is an 8-bit quotient.
TORMA_ALWAYS_INLINE void write_pixel(page_layout layout, int16_t x, int16_t y, int16_t colour) {
  const uint16_t ux = static_cast<uint16_t>(x);
  write_plane_pixel(layout, ux & 3u, static_cast<uint8_t>(ux / 4), y, colour);
}

// The shared sprite procedure: every non-zero byte is one pixel write, in its
// own colour or in the shadow colour, row by row, left to right. A row goes
// four bytes a step: the k-th byte of every step lies in the same plane, the
// one of x + k, and in the column of x + k moved on by the steps before.
template <int16_t size, bool shadow>
TORMA_ALWAYS_INLINE void draw_bitmap(int16_t x, int16_t y, const uint8_t* sprite) {
  static_assert(size % 4 == 0, "a sprite's rows go four bytes a step");
  const page_layout layout = current_layout();
  for (int16_t i = 0; i < size; ++i) {
    const int16_t row_y = add16(y, i);
    const uint8_t* row = sprite + i * size;
    for (int16_t step = 0; step < size / 4; ++step) {
      const auto write_byte = [&](int16_t k) {
        const uint8_t b = row[step * 4 + k];
        if (b != 0) {
          const uint16_t start = static_cast<uint16_t>(add16(x, k));
          write_plane_pixel(layout, start & 3u, static_cast<uint8_t>(start / 4 + step), row_y,
                            shadow ? shadow_colour : b);
        }
      };
      write_byte(0);
      write_byte(1);
      write_byte(2);
      write_byte(3);
    }
  }
}

}  // namespace

void put_pixel(int16_t x, int16_t y, int16_t colour) {
  write_pixel(current_layout(), x, y, colour);
}

// A row goes four pixels a step, one for each plane: each of the four writes
// then selects the same plane all through the row, so that what it needs of
// that plane is read once a row and not once a pixel. The pixels are written
// in the same order as one at a time.
TORMA_PIXEL_LOOP void fill_page(int16_t colour) {
  const page_layout layout = current_layout();
  const int16_t width = display_state.screen_width;
  const int16_t height = display_state.screen_height;
  const int16_t whole_steps = width > 0 ? static_cast<int16_t>(width / 4) : 0;
  for (int16_t y = 0; y < height; ++y) {
    for (int16_t step = 0; step < whole_steps; ++step) {
      const uint8_t column = static_cast<uint8_t>(step);
      write_plane_pixel(layout, 0, column, y, colour);
      write_plane_pixel(layout, 1, column, y, colour);
      write_plane_pixel(layout, 2, column, y, colour);
      write_plane_pixel(layout, 3, column, y, colour);
    }
    for (int16_t x = static_cast<int16_t>(whole_steps * 4); x < width; ++x) {
      write_pixel(layout, x, y, colour);
    }
  }
}

TORMA_PIXEL_LOOP void draw_sprite40(int16_t x, int16_t y, const sprite40& sprite) {
  draw_bitmap<40, false>(x, y, sprite);
}

TORMA_PIXEL_LOOP void draw_shadow40(int16_t x, int16_t y, const sprite40& sprite) {
  draw_bitmap<40, true>(x, y, sprite);
}

TORMA_PIXEL_LOOP void draw_sprite20(int16_t x, int16_t y, const sprite20& sprite) {
  draw_bitmap<20, false>(x, y, sprite);
}

TORMA_PIXEL_LOOP void draw_shadow20(int16_t x, int16_t y, const sprite20& sprite) {
  draw_bitmap<20, true>(x, y, sprite);
}

TORMA_PIXEL_LOOP void scatter_specks(int16_t count, int16_t colour) {
  const page_layout layout = current_layout();
  const int16_t width = display_state.screen_width;
  const int16_t height = display_state.screen_height;
  for (int16_t s = 0; s < count; ++s) {
    const int16_t sx = random_below(sub16(width, 2));
    const int16_t sy = random_below(sub16(height, 2));
    write_pixel(layout, sx, sy, colour);
    const int16_t r1 = random_below(2);
    write_pixel(layout, add16(sx, r1), sy, colour);
    const int16_t r2 = random_below(2);
    write_pixel(layout, add16(add16(sx, r2), 1), sy, colour);
  }
}

}  // namespace game
