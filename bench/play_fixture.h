// A benchmark's loop run inside the modelled PC, with the game as it stands
// when play begins (modes set, files loaded, objects placed, at the starting
// view).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench {

// What the loop of a benchmark left behind.
struct play_measurement {
  uint64_t virtual_picoseconds = 0;  // the machine's time spent in the loop
};

// Runs `step` once per iteration of `state` on a fresh machine, after the
// start of play.
play_measurement measure_in_play(benchmark::State& state, void (*step)());

// Pixel stores in one pass at the starting view, counted from the virtual
// clock: each pixel costs two port writes and a video write.
uint32_t stores_per_idle_pass();

}  // namespace bench
