// The palette, the sprite files and the title picture, read from the current
// directory. A file that cannot be opened ends the program with status 1.
#pragma once

#include <stdint.h>

#include "world/game_state.h"

namespace game {

int16_t load_palette(const char* file_name);
int16_t load_sprite20(const char* file_name, sprite20& destination, int16_t count);
int16_t load_sprite40(const char* file_name, sprite40& destination, int16_t count);
int16_t show_title_picture();

}  // namespace game
