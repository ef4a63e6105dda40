#include "play_fixture.h"

#include <cstdlib>

#include "display/display_state.h"
#include "display/vga_mode.h"
#include "game/play.h"
#include "game/program_image.h"
#include "pc/model/machine.h"
#include "temp_directory.h"
#include "world/frame.h"
#include "world/game_state.h"

namespace bench {

namespace {

using pc::model::machine;
using pc::model::operation;

constexpr uint8_t space_make_code = 0x39;

// What the program run inside the machine reads and leaves; it is a plain
// function, so these live here.
struct run_context {
  benchmark::State* state = nullptr;
  void (*step)() = nullptr;
  uint64_t began = 0;
  uint64_t ended = 0;
  uint32_t stores = 0;
} context;

uint64_t now() {
  return machine::current()->clock().now_picoseconds();
}

// Runs `program` after the start of play on a fresh machine.
void run_in_play(int (*program)()) {
  test_support::temp_directory data;
  test_support::write_fixture_data(data);
  game::reset_program_image();
  pc::model::machine_config config;
  config.data_directory = data.path();
  machine m(config);
  m.keys().press(space_make_code, ' ');  // a key waiting ends the title at once
  m.run(program);
}

}  // namespace

play_measurement measure_in_play(benchmark::State& state, void (*step)()) {
  context = {&state, step};
  run_in_play([] {
    game::start_play();
    context.began = now();
    for (auto _ : *context.state) {
      context.step();
      // Stay at the starting view: the time limit must not end the game.
      game::game_state.game_over = 0;
    }
    context.ended = now();
    return 0;
  });
  return {context.ended - context.began};
}

uint32_t stores_per_idle_pass() {
  context = {};
  run_in_play([] {
    game::start_play();
    const pc::model::virtual_clock& clock = machine::current()->clock();
    // The frame's page switches, which are not pixels.
    const uint64_t before_pages = now();
    game::select_draw_page(game::display_state.hidden_page);
    game::show_page(game::display_state.shown_page);
    const uint64_t pages = now() - before_pages;
    const uint64_t before_frame = now();
    game::draw_frame();
    const uint64_t pixels = now() - before_frame - pages;
    const uint64_t pixel_cost = 2 * clock.cost_picoseconds(operation::port_write) +
                                clock.cost_picoseconds(operation::video_write);
    if (pixels % pixel_cost != 0) std::abort();  // something other than pixels in the frame
    context.stores = static_cast<uint32_t>(pixels / pixel_cost);
    return 0;
  });
  return context.stores;
}

}  // namespace bench
