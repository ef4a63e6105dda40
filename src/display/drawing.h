// Every write of pixels into the page selected for drawing, one pixel at a
// time with its plane selected first.
#pragma once

#include <stdint.h>

#include "display/sprites.h"

namespace game {

inline constexpr uint8_t shadow_colour = 76;

void put_pixel(int16_t x, int16_t y, int16_t colour);
void fill_page(int16_t colour);
void draw_sprite40(int16_t x, int16_t y, const sprite40& sprite);
void draw_shadow40(int16_t x, int16_t y, const sprite40& sprite);
void draw_sprite20(int16_t x, int16_t y, const sprite20& sprite);
void draw_shadow20(int16_t x, int16_t y, const sprite20& sprite);
void scatter_specks(int16_t count, int16_t colour);

}  // namespace game
