// The display's own state: the page layout of the current mode, where the
// next pixels go, and which of the two pages is shown and which is composed.
#pragma once

#include <stdint.h>

namespace game {

struct display_record {
  int16_t screen_width;
  int16_t screen_height;
  int16_t row_bytes;
  uint8_t clear_byte;
  uint16_t clear_offset;
  uint16_t draw_offset;
  uint16_t display_offset;
  int8_t shown_page;
  int8_t hidden_page;
};

// All zeros when the program starts.
extern display_record display_state;

// Back to the program image's zeros.
void reset_display_state();

}  // namespace game
