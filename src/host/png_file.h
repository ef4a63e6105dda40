// Indexed-colour PNG files of the modelled screen.
#pragma once

#include <filesystem>

#include "pc/model/vga.h"

namespace host {

// Writes an 8-bit palette PNG; throws std::runtime_error on failure.
void write_indexed_png(const std::filesystem::path& file,
                       const pc::model::indexed_picture& picture);
// Reads an 8-bit palette PNG as written above (for tests and tools).
pc::model::indexed_picture read_indexed_png(const std::filesystem::path& file);

}  // namespace host
