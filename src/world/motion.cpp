#include "world/motion.h"

#include "display/display_state.h"
#include "display/numbers.h"
#include "pc/pc.h"
#include "world/game_state.h"

namespace game {

namespace {

// The view never scrolls further than this from the pond's origin.
constexpr int16_t view_limit = 1000;

}  // namespace

void move_player() {
  game_record& s = game_state;
  const double backwards = neg16(s.speed);
  s.step_x = truncate16(pc::sine(s.heading) * backwards);
  s.step_y = truncate16(pc::cosine(s.heading) * backwards);
  s.player_x = add16(s.player_x, s.step_x);
  s.player_y = add16(s.player_y, s.step_y);
  s.scroll_x = add16(abs16(s.step_x), 1);
  s.scroll_y = add16(abs16(s.step_y), 1);

  // Keep the player's screen point within a band around the middle.
  const int16_t half_width = div16(display_state.screen_width, 2);
  const int16_t half_height = div16(display_state.screen_height, 2);
  if (sub16(half_width, s.scroll_x) > add16(s.player_x, s.view_x)) {
    s.view_x = add16(s.view_x, s.scroll_x);
  }
  if (sub16(half_height, s.scroll_y) > add16(s.player_y, s.view_y)) {
    s.view_y = add16(s.view_y, s.scroll_y);
  }
  if (add16(half_width, s.scroll_x) < add16(s.player_x, s.view_x)) {
    s.view_x = sub16(s.view_x, s.scroll_x);
  }
  if (add16(half_height, s.scroll_y) < add16(s.player_y, s.view_y)) {
    s.view_y = sub16(s.view_y, s.scroll_y);
  }

  // The view's limits are the pond's walls: the step on that axis is undone.
  if (s.view_x > view_limit) {
    s.view_x = view_limit;
    s.player_x = sub16(s.player_x, s.step_x);
  }
  if (s.view_y > view_limit) {
    s.view_y = view_limit;
    s.player_y = sub16(s.player_y, s.step_y);
  }
  if (s.view_x < -view_limit) {
    s.view_x = -view_limit;
    s.player_x = sub16(s.player_x, s.step_x);
  }
  if (s.view_y < -view_limit) {
    s.view_y = -view_limit;
    s.player_y = sub16(s.player_y, s.step_y);
  }
}

}  // namespace game
