// What one pass of the main loop costs on the modelled PC, in host time and
// in the machine's own virtual time.
#include <benchmark/benchmark.h>

#include "game/play.h"
#include "play_fixture.h"
#include "world/frame.h"

namespace {

void frame_only() {
  game::draw_frame();
}

void measure(benchmark::State& state, void (*step)()) {
  const bench::play_measurement measured = bench::measure_in_play(state, step);
  const double virtual_seconds = static_cast<double>(measured.virtual_picoseconds) / 1e12;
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
