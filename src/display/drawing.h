// Every write of pixels into the page selected for drawing, one pixel at a
// time with its plane selected first.
#pragma once

#include <stdint.h>

#include "world/game_state.h"

namespace game {

inline constexpr uint8_t shadow_colour = 76;

int16_t put_pixel(int16_t x, int16_t y, int16_t colour);
int16_t fill_page(int16_t colour);
int16_t draw_sprite40(int16_t x, int16_t y, const sprite40& sprite);
int16_t draw_shadow40(int16_t x, int16_t y, const sprite40& sprite);
int16_t draw_sprite20(int16_t x, int16_t y, const sprite20& sprite);
int16_t draw_shadow20(int16_t x, int16_t y, const sprite20& sprite);
int16_t scatter_specks(int16_t count, int16_t colour);

}  // namespace game
