// Whole-file reads and writes, with errors that name the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace art {

std::vector<uint8_t> read_file_bytes(const std::string& path);
std::string read_file_text(const std::string& path);
void write_file_bytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace art
