#include "art/files.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "art/error.h"
#include "host/words/words.h"

namespace art {

using host::format;
using host::tr;
using host::tr_n;

std::vector<uint8_t> read_file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw art_error(format(tr("%s: cannot open: %s"), path.c_str(), std::strerror(errno)));
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (in.bad()) {
    throw art_error(format(tr("%s: read failed"), path.c_str()));
  }
  return bytes;
}

std::string read_file_text(const std::string& path) {
  const std::vector<uint8_t> bytes = read_file_bytes(path);
  return std::string(bytes.begin(), bytes.end());
}

void write_file_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    throw art_error(format(tr("%s: cannot create: %s"), path.c_str(), std::strerror(errno)));
  }
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    throw art_error(format(tr("%s: write failed"), path.c_str()));
  }
}

}  // namespace art
