/*
 * Turns a stream of bytes into character cells and cursor moves on the vga object's text screen. A
 * byte either moves row_ and column_ or is stored as a character; the screen then scrolls if the
 * row ran off the bottom, and the position goes out to the CRT controller. That position is kept
 * here and not read back from the registers.
 */
#include "pc/model/teletype.h"

namespace pc::model {

namespace {

constexpr uint8_t bell = 0x07;
constexpr uint8_t backspace = 0x08;
constexpr uint8_t line_feed = 0x0A;
constexpr uint8_t carriage_return = 0x0D;
constexpr uint8_t blank = 0x20;
constexpr uint8_t grey_on_black = 0x07;
constexpr uint16_t crtc_index_port = 0x3D4;
constexpr uint16_t crtc_data_port = 0x3D5;

uint16_t cell_offset(int row, int column) {
  return static_cast<uint16_t>((row * teletype::columns + column) * 2);
}

}  // namespace

void teletype::home() {
  row_ = 0;
  column_ = 0;
  show_cursor();
}

void teletype::write(uint8_t byte) {
  if (video_.graphics_mode()) return;
  switch (byte) {
    case bell:
      return;
    case backspace:
      if (column_ > 0) --column_;
      break;
    case carriage_return:
      column_ = 0;
      break;
    case line_feed:
      ++row_;
      break;
    default:
      video_.write_text_memory(cell_offset(row_, column_), byte);
      if (++column_ == columns) {
        column_ = 0;
        ++row_;
      }
      break;
  }
  // A call adds at most one to row_, so a test for equality is enough.
  if (row_ == rows) {
    scroll_up();
    row_ = rows - 1;
  }
  show_cursor();
}

void teletype::scroll_up() {
  // The source lies 160 bytes ahead of its target, so copying in ascending order reads a byte
  // before it is overwritten.
  for (uint16_t offset = 0; offset < cell_offset(rows - 1, 0); ++offset) {
    video_.write_text_memory(offset,
                             video_.text_memory(static_cast<uint16_t>(offset + columns * 2)));
  }
  for (int column = 0; column < columns; ++column) {
    video_.write_text_memory(cell_offset(rows - 1, column), blank);
    video_.write_text_memory(static_cast<uint16_t>(cell_offset(rows - 1, column) + 1),
                             grey_on_black);
  }
}

// As the BIOS does, through the CRT controller's ports.
void teletype::show_cursor() {
  // Counted in cells, not bytes: row 2, column 5 gives 165, sent as 0x00 and then 0xA5.
  const auto location = static_cast<uint16_t>(row_ * columns + column_);
  video_.out_byte(crtc_index_port, 0x0E);
  video_.out_byte(crtc_data_port, static_cast<uint8_t>(location >> 8));
  video_.out_byte(crtc_index_port, 0x0F);
  video_.out_byte(crtc_data_port, static_cast<uint8_t>(location));
}

}  // namespace pc::model
