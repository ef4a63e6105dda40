// Whole-file reads and writes, with errors that name the file. Reads are of
// regular files only (a FIFO or a device would hold torma-art or feed it
// without end) and of a bounded length, checked before reading; writes go
// out through torma's one way out (host/output/output_file.h): a file takes
// its name only once it is complete, and a failure leaves it as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace art {

// The most any input may hold: far more than the art of a VGA game needs.
inline constexpr std::size_t largest_input = 64 * 1024 * 1024;

std::vector<uint8_t> read_file_bytes(const std::string& path);
std::string read_file_text(const std::string& path);
void write_file_bytes(const std::string& path, const std::vector<uint8_t>& bytes);

struct file_bytes {
  std::string path;
  std::vector<uint8_t> bytes;
};
// Writes every file, and only once all are written do they take their names:
// a failure leaves every one of them as it was.
void write_files_together(const std::vector<file_bytes>& files);

}  // namespace art
