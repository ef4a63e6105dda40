#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <utility>

#include "small_disk.h"
#include "temp_directory.h"

extern char** environ;

namespace test_support {

namespace fs = std::filesystem;

namespace {

// No configuration file of the person who runs the tests, and none of their
// kept runs; a test gives its own with --config, and its own XDG_STATE_HOME
// in `environment` (the first of a name counts).
constexpr const char* no_configuration = "XDG_CONFIG_HOME=/nonexistent/torma-tests";
constexpr const char* no_kept_runs = "XDG_STATE_HOME=/nonexistent/torma-tests";

// The standard input, and the standard output when none is named: the
// tests' own null device where one can be made; else a file in a folder of
// the tests' own, which gives nothing to read. Never the machine's node.
const fs::path& null_file() {
  static const auto folder = std::make_unique<temp_directory>();
  static const fs::path file = own_device_node(1, 3).value_or(folder->file("nothing"));
  return file;
}

}  // namespace

pid_t start_child(const child_launch& how) {
  if (how.command.empty()) return -1;
  std::vector<std::string> environment(how.environment);
  environment.emplace_back(no_configuration);
  environment.emplace_back(no_kept_runs);
  for (char** variable = environ; *variable != nullptr; ++variable) {
    environment.emplace_back(*variable);
  }
  std::vector<char*> argv;
  for (const std::string& argument : how.command)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& variable : environment)
    envp.push_back(const_cast<char*>(variable.c_str()));
  envp.push_back(nullptr);
  const std::string nothing = null_file().string();
  const std::string output = how.output.empty() ? nothing : how.output.string();
  const std::string errors = how.errors.string();

  const pid_t child = fork();
  if (child != 0) return child;
  const int in = open(nothing.c_str(), O_RDONLY | O_CREAT, 0644);
  if (in < 0) _exit(99);
  dup2(in, 0);
  if (!how.shared_streams) {
    const int out = how.output_pipe >= 0 ? how.output_pipe
                                         : open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = errors.empty() ? out : open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0) _exit(99);
    dup2(out, 1);
    dup2(err, 2);
  }
  if (how.largest_file >= 0) {
    // A full disk, as far as the program can tell: writes past the limit fail.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(how.largest_file),
                       static_cast<rlim_t>(how.largest_file)};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  execve(argv[0], argv.data(), envp.data());
  _exit(98);
}

int exit_status(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::optional<int> end_within(pid_t child, int seconds) {
  for (int tenth = 0; tenth < seconds * 10; ++tenth) {
    int raw = 0;
    if (waitpid(child, &raw, WNOHANG) == child) {
      return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    }
    usleep(100'000);
  }
  kill(child, SIGKILL);
  exit_status(child);
  return std::nullopt;
}

bool still_running(pid_t child) {
  int status = 0;
  return waitpid(child, &status, WNOHANG) == 0;
}

std::optional<fs::path> find_program(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const fs::path candidate = fs::path(folder) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

std::optional<fs::path> own_device_node(unsigned major, unsigned minor) {
  static const auto folder = std::make_unique<temp_directory>();
  static std::map<std::pair<unsigned, unsigned>, std::optional<fs::path>> made;
  const auto [entry, fresh] = made.try_emplace({major, minor});
  if (fresh) {
    const fs::path node =
        folder->file("device-" + std::to_string(major) + "-" + std::to_string(minor));
    if (make_device_node(node, major, minor)) entry->second = node;
  }
  return entry->second;
}

}  // namespace test_support
