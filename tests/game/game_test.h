// A fixture that runs pieces of the game on a fresh modelled PC, with the
// game's state and generator back at their start.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "display/display_state.h"
#include "pc/model/machine.h"
#include "temp_directory.h"
#include "world/game_state.h"

class game_test : public ::testing::Test {
 protected:
  game_test();

  // A fresh machine, as the fixture makes, whose observer is `observer`.
  void observe_with(pc::model::machine_observer& observer);
  // Runs `body` as the PC's program; gives the exit status (0 if it returns).
  int run(const std::function<void()>& body);

  pc::model::machine& machine() { return *machine_; }
  pc::model::vga& vga() { return machine_->video(); }
  game::game_record& state() { return game::game_state; }
  game::display_record& display() { return game::display_state; }
  // Enters the 240-row mode with drawing on `page`, as play does.
  void enter_play_mode(int16_t page);
  // The byte of plane `plane` at `offset`.
  uint8_t plane_byte(int plane, uint16_t offset) { return vga().plane(plane)[offset]; }
  // The pixel (x, y) of the page that starts at `page_start`, 80 bytes a row.
  uint8_t pixel(uint16_t page_start, int x, int y);

  test_support::temp_directory data_;

 private:
  std::unique_ptr<pc::model::machine> machine_;
};
