#include "launch.h"

#include "child_process.h"

namespace launch_support {

pid_t start(const launch& how, const std::filesystem::path& errors, int output_pipe) {
  test_support::child_launch child;
  child.command = {how.program.empty() ? std::string(TORMA_BINARY) : how.program};
  child.command.insert(child.command.end(), how.arguments.begin(), how.arguments.end());
  child.output = how.standard_output;
  child.errors = errors;
  child.output_pipe = output_pipe;
  child.largest_file = how.largest_file;
  return test_support::start_child(child);
}

int status_of(pid_t child) {
  return test_support::exit_status(child);
}

}  // namespace launch_support
