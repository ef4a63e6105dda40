// What one pass of the main loop costs on the modelled PC, in host time and
// in the machine's own virtual time.
#include <benchmark/benchmark.h>

#include "display/picture_files.h"
#include "display/vga_mode.h"
#include "pc/model/machine.h"
#include "temp_directory.h"
#include "world/catches.h"
#include "world/frame.h"
#include "world/game_state.h"
#include "world/motion.h"
#include "world/placement.h"
#include "world/rak_escape.h"
#include "world/random.h"
#include "world/rotation.h"
#include "world/steering.h"

namespace {

benchmark::State* running_state = nullptr;
void (*measured_step)() = nullptr;

// The game as it stands when play begins: modes set, files loaded, objects
// placed, at the starting view.
void start_play() {
  game::game_record& s = game::game_state;
  game::load_sprite40("torm.pic", s.torm_sprite, 1);
  for (auto [name, sprite] : {std::pair{"lif.pic", &s.lif_sprite},
                              {"worm.pic", &s.worm_sprite},
                              {"rak.pic", &s.rak_sprite},
                              {"v1.pic", &s.v1_sprite},
                              {"v2.pic", &s.v2_sprite},
                              {"tel.pic", &s.tel_sprite},
                              {"korg.pic", &s.korg_sprite}}) {
    game::load_sprite20(name, *sprite, 1);
  }
  game::set_240_line_mode();
  game::load_palette("palette");
  s.shown_page = 1;
  s.turn_step = 3.14 / 6;
  s.speed_step = 1;
  s.flee_speed = 7;
  s.player_x = s.player_y = 100;
  s.speed_limit = 20;
  game::rotate_sprite40(s.torm_sprite, s.torm_rotated, 0.0);
  game::place_objects();
  game::start_game_clock();
}

void whole_pass() {
  game::handle_input();
  game::move_player();
  game::move_raks();
  game::check_catches();
  game::draw_frame();
  game::check_game_clock();
}

void frame_only() {
  game::draw_frame();
}

void measure(benchmark::State& state, void (*step)()) {
  test_support::temp_directory data;
  test_support::write_fixture_data(data);
  game::game_state = {};
  game::random_state = 1;
  pc::model::machine_config config;
  config.data_directory = data.path();
  pc::model::machine machine(config);
  running_state = &state;
  measured_step = step;
  machine.run([] {
    start_play();
    for (auto _ : *running_state) {
      measured_step();
      // Stay at the starting view: the time limit must not end the game.
      game::game_state.game_over = 0;
    }
    return 0;
  });
  const double virtual_seconds = static_cast<double>(machine.clock().now()) / 1e9;
  state.counters["virtual_passes_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / virtual_seconds);
}

void BM_WholePass(benchmark::State& state) {
  measure(state, whole_pass);
}
void BM_DrawFrame(benchmark::State& state) {
  measure(state, frame_only);
}

BENCHMARK(BM_WholePass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
