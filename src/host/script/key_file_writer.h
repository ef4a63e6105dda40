// Key scripts as the check program TORMCHK.COM reads them (see
// src/pc/dos/key_file.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "host/script/script.h"

namespace host {

// The key file's bytes for a script and a pass limit (none: run until the
// game ends).
std::vector<uint8_t> key_file_bytes(const std::vector<script_event>& script,
                                    std::optional<uint32_t> max_passes);

// Writes them; throws std::runtime_error when the file cannot be written.
void write_key_file(const std::filesystem::path& file, const std::vector<script_event>& script,
                    std::optional<uint32_t> max_passes);

}  // namespace host
