// A file that torma writes (a trace, a capture), which appears under its name
// only once it is complete: it is written under a temporary name in the same
// folder and renamed into place, so that a failed write leaves no
// half-written file. A name that is already something other than a regular
// file (a device such as /dev/stdout, a FIFO) is written to directly.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace host {

class output_file {
 public:
  // Throws std::runtime_error("cannot write <what> <file>: <reason>").
  output_file(std::filesystem::path file, std::string what);
  ~output_file();  // without `commit`, the temporary file is removed
  output_file(const output_file&) = delete;
  output_file& operator=(const output_file&) = delete;

  std::FILE* stream() const { return stream_; }
  // Writes all of `bytes` and flushes them; throws as the constructor does.
  void write(const std::string& bytes);
  // Checks that everything was written, closes the file and gives it its
  // name; throws as the constructor does, and the file is then removed.
  void commit();
  // Throws the message for a failure with this errno value.
  [[noreturn]] void fail(int error) const;

 private:
  std::filesystem::path file_;
  std::string what_;
  std::filesystem::path renamed_to_;  // the file, or what its symbolic link names
  std::filesystem::path temporary_;   // empty when writing to `file_` directly
  std::FILE* stream_ = nullptr;
};

}  // namespace host
