// What one pass of the main loop costs on the modelled PC, in host time and
// in the machine's own virtual time.
#include <benchmark/benchmark.h>

#include "game/play.h"
#include "game/program_image.h"
#include "pc/model/machine.h"
#include "temp_directory.h"
#include "world/frame.h"
#include "world/game_state.h"

namespace {

benchmark::State* running_state = nullptr;
void (*measured_step)() = nullptr;
uint64_t play_began = 0;

constexpr uint8_t space_make_code = 0x39;

void frame_only() {
  game::draw_frame();
}

void measure(benchmark::State& state, void (*step)()) {
  test_support::temp_directory data;
  test_support::write_fixture_data(data);
  game::reset_program_image();
  pc::model::machine_config config;
  config.data_directory = data.path();
  pc::model::machine machine(config);
  running_state = &state;
  measured_step = step;
  // A key waiting ends the title at once.
  machine.keys().press(space_make_code, ' ');
  machine.run([] {
    game::start_play();
    play_began = pc::model::machine::current()->clock().now();
    for (auto _ : *running_state) {
      measured_step();
      // Stay at the starting view: the time limit must not end the game.
      game::game_state.game_over = 0;
    }
    return 0;
  });
  const double virtual_seconds = static_cast<double>(machine.clock().now() - play_began) / 1e9;
  state.counters["virtual_passes_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / virtual_seconds);
}

void BM_WholePass(benchmark::State& state) {
  measure(state, game::run_pass);
}
void BM_DrawFrame(benchmark::State& state) {
  measure(state, frame_only);
}

BENCHMARK(BM_WholePass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
