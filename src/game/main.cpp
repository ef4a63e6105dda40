/*
 * Runs the game from start to report: start_play loads the files, sets the starting values and
 * waits at the title, run_pass repeats until play_over sees game_over set, and end_play prints the
 * results. The stages communicate through game_state and display_state, so they have to run in
 * that order.
 */
#include "game/main.h"

#include "display/display_state.h"
#include "display/picture_files.h"
#include "display/vga_mode.h"
#include "game/console.h"
#include "game/play.h"
#include "pc/pc.h"
#include "world/catches.h"
#include "world/frame.h"
#include "world/game_state.h"
#include "world/motion.h"
#include "world/placement.h"
#include "world/rak_escape.h"
#include "world/rotation.h"
#include "world/steering.h"

namespace game {

namespace {

constexpr auto title_line = cp866("\nТОРМА.\n");
constexpr auto loading_line = cp866("Loading map units:");
constexpr auto loaded_dot = cp866(".");
constexpr auto loading_done = cp866(". done.\n");
constexpr auto mode_line = cp866("Set 320x240x256_Xmode: .");
constexpr auto closing_word = cp866("Все!\n");
constexpr auto all_eaten_line = cp866("Вы поели всех!\n");
constexpr auto caught_line = cp866("Вы погибли в сетях!\n");
constexpr auto worms_label = cp866("Съедено мотылей: ");
constexpr auto raks_label = cp866(".\nСъедено раков: ");
constexpr auto report_end = cp866(".\n");

// Runs while the screen is still in text mode, so the progress line is readable and a file that
// cannot be opened ends the program before any mode change.
void load_sprites() {
  game_record& s = game_state;
  print(loading_line);
  load_sprite40("torm.pic", s.torm_sprite, 1);
  print(loaded_dot);
  load_sprite20("lif.pic", s.lif_sprite, 1);
  print(loaded_dot);
  load_sprite20("worm.pic", s.worm_sprite, 1);
  print(loaded_dot);
  load_sprite20("rak.pic", s.rak_sprite, 1);
  print(loaded_dot);
  load_sprite20("v1.pic", s.v1_sprite, 1);
  print(loaded_dot);
  load_sprite20("v2.pic", s.v2_sprite, 1);
  print(loaded_dot);
  load_sprite20("tel.pic", s.tel_sprite, 1);
  print(loaded_dot);
  load_sprite20("korg.pic", s.korg_sprite, 1);
  print(loading_done);
}

void print_report() {
  const game_record& s = game_state;
  print(closing_word);
  // The two flags are tested separately: either line, both or neither can appear before the
  // counts.
  if (s.all_eaten != 0) {
    print(all_eaten_line);
  }
  if (s.caught_in_net != 0) {
    print(caught_line);
  }
  print(worms_label);
  print_number(s.worms_eaten);
  print(raks_label);
  print_number(s.raks_eaten);
  print(report_end);
}

}  // namespace

void set_starting_values() {
  game_record& s = game_state;
  display_state.shown_page = 1;
  display_state.hidden_page = 0;
  s.game_over = 0;
  s.heading = 0.0;
  s.turn_step = truncated_pi / 6;
  s.speed_step = 1;
  s.flee_speed = 7;
  s.player_x = 100;
  s.player_y = 100;
  s.speed_limit = 20;
  s.worms_eaten = 0;
  s.raks_eaten = 0;
}

void start_play() {
  game_record& s = game_state;
  print(title_line);
  load_sprites();
  print(mode_line);
  set_unchained_mode();
  load_palette("palette");
  // Has to come before the rotation, which reads the heading, and before the title, which is drawn
  // on shown_page.
  set_starting_values();
  rotate_sprite40(s.torm_sprite, s.torm_rotated, s.heading);
  place_objects();
  s.all_eaten = 0;
  s.caught_in_net = 0;
  start_game_clock();
  show_title_picture();
  // The key is only waited for, not read: it stays in the buffer.
  while (!pc::dos_input_waiting()) {
  }
  set_240_line_mode();
  // Loaded a second time because set_240_line_mode goes through a BIOS mode set, which puts the
  // default colours back.
  load_palette("palette");
}

void run_pass() {
  handle_input();
  // Both movers go before the catches are checked, and drawing comes after.
  move_player();
  move_raks();
  check_catches();
  draw_frame();
  check_game_clock();
}

bool play_over() {
  return game_state.game_over != 0;
}

void end_play() {
  // Comes first because the report is console text.
  set_text_mode();
  print_report();
}

int main() {
  start_play();
  // The flag is tested only before a pass: the pass that ends the game still
  // draws its frame.
  while (!play_over()) {
    run_pass();
  }
  end_play();
  return 0;
}

}  // namespace game
