#include "pilots.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/program_image.h"

namespace soak {

namespace {

using host::script_event;
using kind = script_event::kind;

constexpr uint8_t escape = 0x01;
constexpr uint8_t left = 0x4B;
constexpr uint8_t right = 0x4D;
constexpr uint8_t up = 0x48;
constexpr uint8_t down = 0x50;
constexpr uint8_t space = 0x39;
constexpr uint8_t enter = 0x1C;
constexpr double turn_step = 0.5233333333333333;

script_event key(uint32_t pass, kind what, uint8_t code) {
  return {pass, what, code, 0};
}

// The net the player touches, as the game tests it; null when none.
const int16_t* touched_net(const game::game_record& s) {
  for (int i = 0; i < game::tel_count; ++i) {
    const int dx = s.tel_x[i] - s.player_x;
    const int dy = s.tel_y[i] - s.player_y;
    if (std::abs(dx) <= 50 && std::abs(dy) <= 50 && dx * (dx - 10) + dy * (dy - 10) <= 100) {
      return &s.tel_y[i];
    }
  }
  return nullptr;
}

}  // namespace

std::vector<script_event> random_keys::before_pass(uint32_t pass) {
  std::vector<script_event> events;
  const auto below = [this](uint64_t n) { return random_() % n; };
  if (below(3000) == 0) {
    events.push_back(key(pass, kind::key_down, escape));
  }
  if (below(20) == 0) {
    events.push_back(key(pass, kind::raw_byte, static_cast<uint8_t>(below(256))));
  }
  if (pass < release_at_) {
    return events;
  }
  if (held_ != 0) {
    events.push_back(key(pass, kind::key_up, held_));
    held_ = 0;
  }
  release_at_ = pass + 1 + static_cast<uint32_t>(below(40));
  const uint64_t choice = below(10);
  if (choice < 2) {
    return events;  // nothing held for a while
  }
  static constexpr uint8_t arrows[] = {left, right, up, down};
  static constexpr uint8_t others[] = {space, enter, 0x1E, 0x2A, 0x0F};
  held_ = choice < 9 ? arrows[below(4)] : others[below(5)];
  events.push_back(key(pass, kind::key_down, held_));
  return events;
}

std::vector<script_event> autopilot::press(uint32_t pass, uint8_t make_code) {
  if (make_code == 0) {
    if (held_ == 0) return {};
    const uint8_t released = held_;
    held_ = 0;
    return {key(pass, kind::key_up, released)};
  }
  held_ = make_code;
  return {key(pass, kind::key_down, make_code)};
}

std::vector<script_event> autopilot::before_pass(uint32_t pass) {
  const game::game_record& s = game::current_play_state().world;
  if (pass < wander_until_) {
    // Wandering first, so that runs of one pond still differ.
    static constexpr uint8_t keys[] = {left, right, up, up, down};
    return pass % 8 == 1 ? press(pass, keys[random_() % 5]) : std::vector<script_event>{};
  }
  if (noise_ && random_() % 30 == 0) {
    static constexpr uint8_t keys[] = {left, right, up, down, space, escape};
    const uint8_t code = keys[random_() % (random_() % 50 == 0 ? 6 : 5)];
    return press(pass, code);
  }

  if (const int16_t* net_y = touched_net(s)) {
    // A net stops the player every pass, so only a speed of 1 at heading
    // exactly 0.0 moves it (one unit a pass); turning one way long enough
    // wraps the heading to exactly 0.0.
    ++stuck_passes_;
    if (s.heading > 0) return press(pass, left);
    if (s.heading < 0) return press(pass, right);
    const bool net_below = *net_y - 5 > s.player_y;
    leave_up_ = net_below != ((stuck_passes_ / 80) % 2 == 1);
    clear_until_ = pass + 6;
    return press(pass, leave_up_ ? up : down);
  }
  stuck_passes_ = 0;
  if (pass < clear_until_) {
    return press(pass, leave_up_ ? up : down);  // well clear of it first
  }

  // The nearest prey still alive.
  int best_dx = 0, best_dy = 0;
  long best = -1;
  bool best_is_rak = false;
  const auto consider = [&](int x, int y, bool rak) {
    const int dx = x - s.player_x;
    const int dy = y - s.player_y;
    const long d = long{dx} * dx + long{dy} * dy;
    if (best < 0 || d < best) {
      best = d;
      best_dx = dx;
      best_dy = dy;
      best_is_rak = rak;
    }
  };
  for (int i = 0; i < game::worm_count; ++i) {
    if (s.worm_alive[i] > 0) consider(s.worm_x[i], s.worm_y[i], false);
  }
  for (int i = 0; i < game::rak_count; ++i) {
    if (s.rak_alive[i] > 0) consider(s.rak_x[i], s.rak_y[i], true);
  }
  if (best < 0) return press(pass, up);

  // Towards the prey, pushed away from nets close by (a net holds the
  // player around its position less 5 on each axis), and turned to one side
  // so that it goes round a net in its way instead of stopping before it.
  const double distance = std::sqrt(static_cast<double>(best));
  double want_x = best_dx / std::max(distance, 1.0);
  double want_y = best_dy / std::max(distance, 1.0);
  for (int i = 0; i < game::tel_count; ++i) {
    const double away_x = s.player_x - (s.tel_x[i] - 5);
    const double away_y = s.player_y - (s.tel_y[i] - 5);
    const double d = std::hypot(away_x, away_y);
    if (d > 0 && d < 50 && distance > 40) {
      const double push = 2.5 * (50 - d) / 50;
      want_x += push * (away_x - away_y) / d;
      want_y += push * (away_y + away_x) / d;
    }
  }
  // At speed s and heading h the player moves by s * (-sin h, -cos h).
  const double wanted_heading = std::atan2(-want_x, -want_y);
  const double turn = std::remainder(wanted_heading - s.heading, 2 * std::numbers::pi);
  if (std::abs(turn) > 1.6 && s.speed > 3) {
    return press(pass, down);  // brake rather than circle round it
  }
  if (std::abs(turn) > turn_step * 0.6 && distance > 6) {
    return press(pass, turn > 0 ? left : right);
  }
  const double wanted_speed =
      best_is_rak ? std::clamp(distance / 2, 12.0, 20.0) : std::clamp(distance / 4, 2.0, 20.0);
  if (s.speed < wanted_speed) return press(pass, up);
  if (s.speed > wanted_speed + 1) return press(pass, down);
  return press(pass, 0);
}

}  // namespace soak
