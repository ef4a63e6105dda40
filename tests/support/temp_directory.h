// A fresh directory under the system's temporary directory, removed when
// the test is done, with small data files written on demand.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

class temp_directory {
 public:
  temp_directory();
  ~temp_directory();
  temp_directory(const temp_directory&) = delete;
  temp_directory& operator=(const temp_directory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path file(const std::string& name) const { return path_ / name; }
  std::filesystem::path write(const std::string& name, const std::vector<uint8_t>& bytes) const;
  std::vector<uint8_t> read(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// The names of the ten data files, in the order the game loads them.
const std::vector<std::string>& data_file_names();

// Writes a complete set of small data files: a palette whose entry i is
// (i % 64, (i / 4) % 64, 63 - i % 64), sprites with a recognisable solid
// block, and a title whose column x has colour x % 256.
void write_fixture_data(const temp_directory& directory);

}  // namespace test_support
