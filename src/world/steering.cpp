/*
 * Turns scancodes into changes of heading, speed or the game-over flag in the shared record. A
 * turn wraps the heading and then rebuilds the rotated sprite, so picture and heading stay in
 * step.
 */
#include "world/steering.h"

#include "display/numbers.h"
#include "pc/pc.h"
#include "world/game_state.h"
#include "world/rotation.h"

namespace game {

namespace {

constexpr uint16_t keyboard_data_port = 0x60;

void turn_by(double change) {
  game_state.heading += change;
  wrap_heading();
  // Rotates from the unturned sprite each time, so rounding losses do not build up over turns.
  rotate_sprite40(game_state.torm_sprite, game_state.torm_rotated, game_state.heading);
}

}  // namespace

uint8_t read_scancode() {
  const uint8_t scan = pc::in_byte(keyboard_data_port);
  // Empties the BIOS key buffer, which the port read leaves untouched.
  flush_keyboard();
  return scan;
}

void flush_keyboard() {
  while (pc::bios_key_waiting()) {
    pc::bios_read_key();
  }
}

void wrap_heading() {
  if (game_state.heading > heading_limit) {
    // Restarts at zero instead of subtracting a turn, so any excess past 6.28 is dropped.
    game_state.heading = 0.0;
  }
  if (game_state.heading < -heading_limit) {
    game_state.heading = 0.0;
  }
}

// Each test reads the port afresh; the first that matches acts.
void handle_input() {
  game_record& s = game_state;
  if (read_scancode() == esc_make_code) {
    s.game_over = 1;
    return;
  }
  if (read_scancode() == left_make_code) {
    turn_by(s.turn_step);
    return;
  }
  if (read_scancode() == right_make_code) {
    turn_by(-s.turn_step);
    return;
  }
  if (read_scancode() == down_make_code) {
    s.speed = sub16(s.speed, s.speed_step);
    if (s.speed < neg16(s.speed_limit)) {
      s.speed = neg16(s.speed_limit);
    }
    return;
  }
  if (read_scancode() == up_make_code) {
    s.speed = add16(s.speed, s.speed_step);
    if (s.speed > s.speed_limit) {
      s.speed = s.speed_limit;
    }
  }
}

}  // namespace game
