// The BIOS teletype (interrupt 10h, function 0Eh), through which DOS writes
// its console on the screen: text mode 0x03's 80x25 cells of page 0 at
// segment 0xB800, and the cursor.
#pragma once

#include <cstdint>

#include "pc/model/vga.h"

namespace pc::model {

class teletype {
 public:
  static constexpr int columns = 80;
  static constexpr int rows = 25;

  explicit teletype(vga& video) : video_(video) {}

  // A mode set puts the cursor in the top left corner.
  void home();
  // One byte at the cursor, as the BIOS writes it: BEL shows nothing and
  // leaves the cursor (its tone is not modelled); BS moves it one cell left
  // within the row; CR to the row's start; LF one row down; any other byte
  // is a character, written over the cell's character (its attribute
  // stays), and the cursor moves on, to the next row after the last
  // column. Below the last row the screen scrolls up one row, the new row
  // blank, grey on black. The CRT controller's
  // cursor location follows. In a graphics mode nothing is written.
  void write(uint8_t byte);

  int row() const { return row_; }
  int column() const { return column_; }

 private:
  void scroll_up();
  void show_cursor();

  vga& video_;
  int row_ = 0;
  int column_ = 0;
};

}  // namespace pc::model
