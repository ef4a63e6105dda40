#include "launch.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace launch_support {

pid_t start(const launch& how, const std::filesystem::path& errors, int output_pipe) {
  const pid_t child = fork();
  if (child != 0) return child;
  const int in = open("/dev/null", O_RDONLY);
  const int out =
      output_pipe >= 0 ? output_pipe : open(how.standard_output.c_str(), O_WRONLY | O_CREAT, 0644);
  const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0 || err < 0) _exit(99);
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  if (how.largest_file >= 0) {
    // A full disk, as far as torma can tell: writes past the limit fail.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(how.largest_file),
                       static_cast<rlim_t>(how.largest_file)};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  const std::string program = how.program.empty() ? TORMA_BINARY : how.program;
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : how.arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // No configuration file of the person who runs the tests.
  setenv("XDG_CONFIG_HOME", "/nonexistent/torma-tests", 1);
  execv(program.c_str(), argv.data());
  _exit(98);
}

int status_of(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace launch_support
