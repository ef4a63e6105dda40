// The whole of a file as bytes in a string, for tests to compare and search.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

// Throws std::runtime_error if the file cannot be read, so that two missing
// files never compare equal.
std::string read_file(const std::filesystem::path& file);

// The names in a folder, hidden ones too, sorted.
std::vector<std::string> names_in(const std::filesystem::path& folder);

}  // namespace test_support
