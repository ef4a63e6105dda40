// DOS as the game uses it: files of the current directory (a directory on
// the host), standard output and the time of day.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/pc.h"

namespace pc::model {

class dos {
 public:
  // The clock starts at `start_seconds` after midnight.
  explicit dos(std::filesystem::path current_directory, uint32_t start_seconds = 0);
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

  // The time of day (interrupt 21h, function 2Ch) after `virtual_nanoseconds`
  // of the machine's time: the start time plus that, wrapping at midnight,
  // to the hundredth, and the whole seconds since midnight.
  struct clock_reading {
    time_of_day time;
    uint32_t seconds_since_midnight;
  };
  clock_reading read_clock(uint64_t virtual_nanoseconds) const;

 private:
  std::filesystem::path directory_;
  uint32_t start_seconds_;
  std::vector<std::FILE*> files_;  // index = handle - first_handle
  open_failure last_failure_;
};

}  // namespace pc::model
