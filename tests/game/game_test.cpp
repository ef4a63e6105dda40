/*
 * Runs test code as the program of a modelled PC that reads its data from the fixture's own
 * folder. The constructor alone puts the game's state back, so observe_with swaps the machine but
 * leaves that state as it is.
 */
#include "game_test.h"

#include "display/vga_mode.h"
#include "game/program_image.h"

namespace {
// The lambda handed to the machine captures nothing, so it finds the body here; run sets this
// before each start.
const std::function<void()>* running_body = nullptr;
}

game_test::game_test() {
  game::reset_program_image();
  pc::model::machine_config config;
  config.data_directory = data_.path();
  machine_ = std::make_unique<pc::model::machine>(config);
}

void game_test::observe_with(pc::model::machine_observer& observer) {
  pc::model::machine_config config;
  config.data_directory = data_.path();
  config.observer = &observer;
  machine_ = std::make_unique<pc::model::machine>(config);
}

int game_test::run(const std::function<void()>& body) {
  running_body = &body;
  return machine_->run([] {
    (*running_body)();
    return 0;
  });
}

void game_test::enter_play_mode(int16_t page) {
  run([page] {
    game::set_240_line_mode();
    game::select_draw_page(page);
  });
}

// With a page start of 0, pixel (5, 1) is plane 1, offset 80 + 1 = 81.
uint8_t game_test::pixel(uint16_t page_start, int x, int y) {
  return plane_byte(x % 4, static_cast<uint16_t>(page_start + y * 80 + x / 4));
}
