// Indexed-colour PNG files of the modelled screen.
#pragma once

#include <filesystem>
#include <optional>

#include "host/output/output_file.h"
#include "pc/model/vga.h"

namespace host {

// Writes an 8-bit palette PNG, complete but not yet under its name: the
// output_file's `commit` gives it that. Null when the picture went out at
// once (the web page's canvas writes its own). Throws std::runtime_error on
// failure, and the name keeps what it had.
std::optional<output_file> write_indexed_png(const std::filesystem::path& file,
                                             const pc::model::indexed_picture& picture);

}  // namespace host
