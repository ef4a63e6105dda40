#include "display/picture_files.h"

#include "display/display_state.h"
#include "display/drawing.h"
#include "display/vga_mode.h"
#include "pc/pc.h"

namespace game {

namespace {

constexpr uint16_t dac_write_index_port = 0x3C8;
constexpr uint16_t dac_data_port = 0x3C9;

// Opens a data file, or ends the program: the one failure the game knows.
int16_t open_or_exit(const char* file_name) {
  const int16_t handle = pc::dos_open(file_name);
  if (handle < 0) {
    pc::dos_exit(1);
  }
  return handle;
}

// Reads `count` blocks into the same destination; the byte count read is
// not examined, so a short file leaves the rest of the buffer as it was.
void load_blocks(const char* file_name, uint8_t* destination, uint16_t block, int16_t count) {
  const int16_t handle = open_or_exit(file_name);
  for (int16_t i = 0; i < count; ++i) {
    pc::dos_read(handle, destination, block);
  }
  pc::dos_close(handle);
}

}  // namespace

void load_palette(const char* file_name) {
  // Entry 0 is never loaded, so unread bytes are zero rather than stack
  // garbage: a short file gives black for the entries it lacks.
  uint8_t levels[768] = {};
  const int16_t handle = open_or_exit(file_name);
  pc::dos_read(handle, levels, sizeof levels);
  for (int16_t i = 1; i < 256; ++i) {
    pc::out_byte(dac_write_index_port, static_cast<uint8_t>(i));
    pc::out_byte(dac_data_port, levels[3 * i]);
    pc::out_byte(dac_data_port, levels[3 * i + 1]);
    pc::out_byte(dac_data_port, levels[3 * i + 2]);
  }
  pc::dos_close(handle);
}

void load_sprite20(const char* file_name, sprite20& destination, int16_t count) {
  load_blocks(file_name, destination, sizeof destination, count);
}

void load_sprite40(const char* file_name, sprite40& destination, int16_t count) {
  load_blocks(file_name, destination, sizeof destination, count);
}

void show_title_picture() {
  select_draw_page(display_state.shown_page);
  show_page(display_state.shown_page);
  const int16_t handle = open_or_exit("title.pic");
  // Column by column, one read per byte; once the file runs out the last
  // byte read keeps being drawn (an empty file draws colour 0).
  uint8_t colour = 0;
  for (int16_t x = 0; x < 320; ++x) {
    for (int16_t y = 0; y < 200; ++y) {
      pc::dos_read(handle, &colour, 1);
      put_pixel(x, y, colour);
    }
  }
  pc::dos_close(handle);
  select_draw_page(display_state.hidden_page);
  show_page(display_state.shown_page);
}

}  // namespace game
