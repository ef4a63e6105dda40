/*
 * Makes a randomly named directory for a test, removes it with the object, and can fill it with a
 * complete set of small data files. write() and read() take names relative to the directory, and
 * write_fixture_data() puts every file in place through write().
 */
#include "temp_directory.h"

#include <fstream>
#include <random>
#include <stdexcept>

#include "read_file.h"

namespace test_support {

temp_directory::temp_directory() {
  std::random_device entropy;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto candidate =
        std::filesystem::temp_directory_path() / ("torma-test-" + std::to_string(entropy()));
    // False means the name is taken, and another number is tried; other failures throw from here.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary directory");
}

temp_directory::~temp_directory() {
  // With an error code the removal reports failure instead of throwing, and a throw out of a
  // destructor would end the program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path temp_directory::write(const std::string& name,
                                            const std::vector<uint8_t>& bytes) const {
  const auto file = path_ / name;
  // A name may hold folders of its own.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return file;
}

std::vector<uint8_t> temp_directory::read(const std::string& name) const {
  const std::string bytes = read_file(path_ / name);
  return {bytes.begin(), bytes.end()};
}

const std::vector<std::string>& data_file_names() {
  static const std::vector<std::string> names = {"torm.pic", "lif.pic",  "worm.pic", "rak.pic",
                                                 "v1.pic",   "v2.pic",   "tel.pic",  "korg.pic",
                                                 "palette",  "title.pic"};
  return names;
}

void write_fixture_data(const temp_directory& directory) {
  std::vector<uint8_t> palette(768);
  for (int i = 0; i < 256; ++i) {
    // Entry 70 becomes (6, 17, 57); every level stays within 0 to 63.
    palette[3 * i] = static_cast<uint8_t>(i % 64);
    palette[3 * i + 1] = static_cast<uint8_t>((i / 4) % 64);
    palette[3 * i + 2] = static_cast<uint8_t>(63 - i % 64);
  }
  directory.write("palette", palette);
  std::vector<uint8_t> torm(1600, 0);
  for (int y = 8; y < 32; ++y) {
    for (int x = 14; x < 26; ++x) {
      // 40 bytes to a row, so (14, 8) is byte 334.
      torm[y * 40 + x] = y < 14 ? 40 : 41;  // a head above a body
    }
  }
  directory.write("torm.pic", torm);
  const std::vector<std::pair<std::string, uint8_t>> sprites = {
      {"lif.pic", 50}, {"worm.pic", 51}, {"rak.pic", 52}, {"v1.pic", 53},
      {"v2.pic", 54},  {"tel.pic", 55},  {"korg.pic", 56}};
  for (const auto& [name, colour] : sprites) {
    std::vector<uint8_t> sprite(400, 0);
    for (int y = 6; y < 14; ++y) {
      for (int x = 6; x < 14; ++x) {
        sprite[y * 20 + x] = colour;
      }
    }
    directory.write(name, sprite);
  }
  std::vector<uint8_t> title(64000);
  for (std::size_t k = 0; k < title.size(); ++k) {
    // The title's bytes run down the columns, 200 to each: byte 401 is row 1 of column 2 and gets
    // 2.
    title[k] = static_cast<uint8_t>(k / 200);
  }
  directory.write("title.pic", title);
}

}  // namespace test_support
