// The one way the tests start another program (torma, torma-art, Xvfb,
// xdotool, ...): its standard streams go to files, a pipe or a null device
// of the tests' own, it reads no configuration of the person running the
// tests, and a file size limit can make every write past it fail as on a
// full disk.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

struct child_launch {
  std::vector<std::string> command;      // the program's path first, then its arguments
  std::vector<std::string> environment;  // "NAME=value" added to this process's
  std::filesystem::path output;          // standard output; empty: a null device
  std::filesystem::path errors;          // standard error; empty: where the output goes
  int output_pipe = -1;                  // standard output to this descriptor instead
  long largest_file = -1;                // bytes any file may reach (-1: no limit)
  bool shared_streams = false;           // output and errors stay this process's own
};

// Starts the program; -1 if it could not be.
pid_t start_child(const child_launch& how);
// Waits for it: its exit status, or 128 + the signal that ended it.
int exit_status(pid_t child);
// The exit status once it has ended, waiting up to `seconds`; none (and the
// child killed) if it is still running then.
std::optional<int> end_within(pid_t child, int seconds);
bool still_running(pid_t child);

// Where a program of that name lies on PATH.
std::optional<std::filesystem::path> find_program(const std::string& name);

// A character device node of the tests' own in a folder that lives as long
// as the test program: 1, 3 a null device, 1, 7 a full one. The tests never
// write to the machine's own nodes, which a fault in torma's outputs could
// replace. None where nodes cannot be made (not root, no mknod).
std::optional<std::filesystem::path> own_device_node(unsigned major, unsigned minor);

}  // namespace test_support
