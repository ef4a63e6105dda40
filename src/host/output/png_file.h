// Indexed-colour PNG files of the modelled screen.
#pragma once

#include <filesystem>

#include "pc/model/vga.h"

namespace host {

// Writes an 8-bit palette PNG; throws std::runtime_error on failure.
void write_indexed_png(const std::filesystem::path& file,
                       const pc::model::indexed_picture& picture);

}  // namespace host
