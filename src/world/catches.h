// What the player eats, whether it touches a net, and the game's time limit.
#pragma once

#include <stdint.h>

namespace game {

inline constexpr uint16_t worm_tone = 600;
inline constexpr uint16_t rak_tone = 700;
inline constexpr uint16_t beep_milliseconds = 5;
inline constexpr int32_t time_limit_seconds = 180;

void check_catches();
void start_game_clock();
void check_game_clock();

}  // namespace game
