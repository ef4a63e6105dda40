// torma started as a user starts it, for the tests of what it leaves behind:
// its standard streams go to files or a pipe, and a file size limit can make
// every write past it fail as on a full disk.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace launch_support {

struct launch {
  std::vector<std::string> arguments;       // after the program's name
  std::filesystem::path standard_output{};  // a file to write it to; empty: a null device
  long largest_file = -1;                   // bytes any file may reach (-1: no limit)
  std::string program{};                    // empty: torma
};

// Starts torma; its standard error goes to `errors`, its standard output to
// `output_pipe` if one is given.
pid_t start(const launch& how, const std::filesystem::path& errors, int output_pipe = -1);
// Waits for it: its exit status, or 128 + the signal that ended it.
int status_of(pid_t child);

}  // namespace launch_support
