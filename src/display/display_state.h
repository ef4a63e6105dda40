// The display's own state: the page layout of the current mode, where the
// next pixels go, and which of the two pages is shown and which is composed.
#pragma once

#include <stdint.h>

namespace game {

struct display_record {
  int16_t screen_width;     // pixels a row: 320
  int16_t screen_height;    // rows a page: 200 for the title, 240 in play
  int16_t row_bytes;        // bytes a row in one plane: screen_width / 4
  uint8_t clear_byte;       // the byte video memory is cleared with: 0
  uint16_t clear_offset;    // where the clear of video memory has got to
  uint16_t draw_offset;     // window offset of the page drawn on
  uint16_t display_offset;  // window offset of the page shown
  int8_t shown_page;        // the page shown, 0 or 1
  int8_t hidden_page;       // the page being composed
};

// All zeros when the program starts.
extern display_record display_state;

// Back to the program image's zeros.
void reset_display_state();

}  // namespace game
