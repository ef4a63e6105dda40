/*
 * Reads a file through stream-buffer iterators in binary mode, so whitespace, line ends and zero
 * bytes arrive unchanged.
 */
#include "read_file.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace test_support {

std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read " + file.string());
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace test_support
