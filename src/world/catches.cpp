#include "world/catches.h"

#include "display/numbers.h"
#include "pc/pc.h"
#include "world/game_state.h"

namespace game {

namespace {

constexpr int32_t seconds_per_day = 86400;

// A worm is eaten within this many units on both axes.
constexpr int16_t worm_reach = 10;
// A rak is eaten inside the box of this half-width, and then only within the
// circle of the squared radius (20 units).
constexpr int16_t rak_box = 50;
constexpr int16_t rak_reach_squared = 400;
// A net holds the player inside the box, and then only where the product
// sum, taken from the point 10 units on, is within the limit.
constexpr int16_t net_box = 50;
constexpr int16_t net_offset = 10;
constexpr int16_t net_reach = 100;

void beep(uint16_t hertz) {
  pc::speaker_on(hertz);
  pc::delay_ms(beep_milliseconds);
  pc::speaker_off();
}

int32_t seconds_since_midnight() {
  const pc::time_of_day now = pc::dos_get_time();
  return int32_t{now.hours} * 3600 + int32_t{now.minutes} * 60 + now.seconds;
}

}  // namespace

// Every condition of a test is evaluated; none has a side effect.
void check_catches() {
  game_record& s = game_state;
  for (int16_t i = 0; i < worm_count; ++i) {
    const int16_t dx = sub16(s.worm_x[i], s.player_x);
    const int16_t dy = sub16(s.worm_y[i], s.player_y);
    if ((s.worm_alive[i] > 0) & (abs16(dx) <= worm_reach) & (abs16(dy) <= worm_reach)) {
      s.worm_alive[i] = 0;
      s.worms_eaten = add16(s.worms_eaten, 1);
      beep(worm_tone);
    }
  }
  for (int16_t i = 0; i < rak_count; ++i) {
    const int16_t dx = sub16(s.rak_x[i], s.player_x);
    const int16_t dy = sub16(s.rak_y[i], s.player_y);
    const int16_t sum = add16(mul16(dx, dx), mul16(dy, dy));
    if ((s.rak_alive[i] > 0) & (abs16(dx) <= rak_box) & (abs16(dy) <= rak_box) &
        (sum <= rak_reach_squared)) {
      s.rak_alive[i] = 0;
      s.raks_eaten = add16(s.raks_eaten, 1);
      beep(rak_tone);
    }
  }
  for (int16_t i = 0; i < tel_count; ++i) {
    const int16_t dx = sub16(s.tel_x[i], s.player_x);
    const int16_t dy = sub16(s.tel_y[i], s.player_y);
    const int16_t sum = add16(mul16(dx, sub16(dx, net_offset)), mul16(dy, sub16(dy, net_offset)));
    if ((abs16(dx) <= net_box) & (abs16(dy) <= net_box) & (sum <= net_reach)) {
      s.speed = 0;
      s.caught_in_net = 1;
    }
  }
  if ((s.raks_eaten == rak_count) & (s.worms_eaten == worm_count)) {
    s.all_eaten = 1;
    s.game_over = 1;
  }
}

void start_game_clock() {
  game_state.end_time = (seconds_since_midnight() + time_limit_seconds) % seconds_per_day;
}

void check_game_clock() {
  const int32_t now = seconds_since_midnight();
  int32_t left = (game_state.end_time - now) % seconds_per_day;
  if (left < 0) {
    left += seconds_per_day;
  }
  if ((left == 0) | (left > time_limit_seconds)) {
    game_state.game_over = 1;
  }
}

}  // namespace game
