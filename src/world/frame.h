// Composes one picture of the pond on the hidden page and flips the pages.
#pragma once

#include <stdint.h>

namespace game {

inline constexpr int16_t water_colour = 75;
inline constexpr int16_t speck_colour = 2;
inline constexpr int16_t speck_count = 100;
inline constexpr int16_t player_lift = 15;

void draw_frame();
void draw_shadows();
void draw_objects();
void draw_top_layer();

}  // namespace game
