// A picture of palette indices as RGBA pixels (red in the lowest byte), as
// a canvas takes them.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/model/vga.h"

namespace host::web {

void to_rgba(const pc::model::indexed_picture& picture, std::vector<uint32_t>& rgba);

}  // namespace host::web
