// What a pixel costs: stored straight into four plane arrays with no model
// (the floor a pass is measured against), and through the modelled PC for a
// fill of the page, a small sprite and the big one.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "display/display_state.h"
#include "display/drawing.h"
#include "play_fixture.h"
#include "world/game_state.h"

namespace {

using plane_array = std::array<std::array<uint8_t, 65536>, 4>;

// `count` pixel stores as the game makes them, with the page's addressing
// (one plane per column, 80 bytes a row), row after row of a 320 by 240
// page, into plain arrays. One function, on a 64-byte boundary, for both
// benchmarks that store so: inlined into each, the floor's loop moved with the
// code around it and measured up to half again as slow.
[[gnu::noinline, gnu::aligned(64)]] void store_pixels(plane_array& planes, uint32_t count,
                                                      uint16_t page_offset, uint8_t colour) {
  for (;;) {
    for (uint16_t y = 0; y < 240; ++y) {
      for (uint16_t x = 0; x < 320; ++x) {
        if (count-- == 0) return;
        planes[x & 3u][static_cast<uint16_t>((x >> 2) + y * 80 + page_offset)] = colour;
      }
    }
  }
}

void BM_RawStores(benchmark::State& state) {
  static const uint32_t stores = bench::stores_per_idle_pass();
  static plane_array planes{};
  uint16_t page = 0;
  for (auto _ : state) {
    store_pixels(planes, stores, page, 9);
    page ^= 19'200;                           // the other page, as the game draws
    benchmark::DoNotOptimize(planes.data());  // the stores are kept: the planes escape
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * stores);
  state.counters["stores"] = stores;
}

// The floor of a whole game, to time as a whole process beside a headless
// run of the same passes (HACKING.md, "Measuring speed"): the stores of an
// idle pass, once for each pass of the argument, in one iteration.
void BM_RawStoresOfPasses(benchmark::State& state) {
  const uint32_t stores = bench::stores_per_idle_pass();
  static plane_array planes{};
  const auto passes = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    uint16_t page = 0;
    for (uint32_t pass = 0; pass < passes; ++pass) {
      store_pixels(planes, stores, page, 9);
      page ^= 19'200;
      benchmark::DoNotOptimize(planes.data());
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * passes * stores);
}

int count_pixels(const uint8_t* sprite, int bytes) {
  int pixels = 0;
  for (int i = 0; i < bytes; ++i) pixels += sprite[i] != 0;
  return pixels;
}

// `pixels` counts what `draw` stores, from the game's state as play left it.
void measure_pixels(benchmark::State& state, void (*draw)(), int (*pixels)()) {
  bench::measure_in_play(state, draw);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * pixels());
}

void BM_FillPage(benchmark::State& state) {
  measure_pixels(
      state, [] { game::fill_page(1); },
      [] { return game::display_state.screen_width * game::display_state.screen_height; });
}

void BM_SmallSprite(benchmark::State& state) {
  measure_pixels(
      state, [] { game::draw_sprite20(100, 100, game::game_state.worm_sprite); },
      [] {
        return count_pixels(game::game_state.worm_sprite, sizeof game::game_state.worm_sprite);
      });
}

void BM_BigSprite(benchmark::State& state) {
  measure_pixels(
      state, [] { game::draw_sprite40(100, 100, game::game_state.torm_rotated); },
      [] {
        return count_pixels(game::game_state.torm_rotated, sizeof game::game_state.torm_rotated);
      });
}

BENCHMARK(BM_RawStores)->Unit(benchmark::kMicrosecond);
// 1914: the passes of a whole game, `0 space down / 1 up down / 50 left down /
// 80 left up` at speed 1.
BENCHMARK(BM_RawStoresOfPasses)->Arg(1914)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmallSprite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BigSprite)->Unit(benchmark::kMicrosecond);

}  // namespace
