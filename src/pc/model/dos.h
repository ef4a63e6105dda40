// DOS as the game uses it: files of the current directory (a directory on
// the host), standard output and the time of day.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace pc::model {

class dos {
 public:
  explicit dos(std::filesystem::path current_directory);
  ~dos();
  dos(const dos&) = delete;
  dos& operator=(const dos&) = delete;

  // Opens a file of the current directory for reading, as raw bytes. A name
  // that is not a plain file name (a path, "..", empty) never resolves
  // outside the directory: it fails. Gives a handle (5 and up), or -1 and
  // records why in `last_open_failure`.
  int16_t open(const char* file_name);
  uint16_t read(int16_t handle, void* buffer, uint16_t count);
  void close(int16_t handle);

  struct open_failure {
    std::string file_name;       // as the program gave it
    std::filesystem::path path;  // where it was looked for
    std::string reason;          // as the host's C library words it
  };
  const open_failure& last_open_failure() const { return last_failure_; }
  const std::filesystem::path& current_directory() const { return directory_; }

 private:
  std::filesystem::path directory_;
  std::vector<std::FILE*> files_;  // index = handle - first_handle
  open_failure last_failure_;
};

}  // namespace pc::model
