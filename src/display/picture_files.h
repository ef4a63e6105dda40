// The palette, the sprite files and the title picture, read from the current
// directory. A file that cannot be opened ends the program with status 1.
#pragma once

#include <stdint.h>

#include "display/sprites.h"

namespace game {

void load_palette(const char* file_name);
void load_sprite20(const char* file_name, sprite20& destination, int16_t count);
void load_sprite40(const char* file_name, sprite40& destination, int16_t count);
void show_title_picture();

}  // namespace game
