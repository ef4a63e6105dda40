// Driving the real window on a virtual X display: Xvfb, child processes,
// xdotool and screen grabs, for the window's end-to-end tests.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace test_support::xvfb {

namespace fs = std::filesystem;

inline std::optional<fs::path> find_program(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const fs::path candidate = fs::path(dir) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

// A child process with extra environment variables; standard output and
// error go to `output` if given.
inline pid_t start(const std::vector<std::string>& args,
                   const std::vector<std::string>& extra_env = {},
                   const std::optional<fs::path>& output = std::nullopt) {
  std::vector<std::string> env_text(extra_env);
  // No configuration file of the person who runs the tests, and none of
  // their kept runs; a test gives its own with --config, and its own
  // XDG_STATE_HOME in `extra_env` (the first of a name counts).
  env_text.emplace_back("XDG_CONFIG_HOME=/nonexistent/torma-tests");
  env_text.emplace_back("XDG_STATE_HOME=/nonexistent/torma-tests");
  for (char** e = environ; *e; ++e) env_text.emplace_back(*e);
  std::vector<char*> argv, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : env_text) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output) {
    posix_spawn_file_actions_addopen(&actions, 1, output->c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

inline int finish(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline bool still_running(pid_t pid) {
  int status = 0;
  return waitpid(pid, &status, WNOHANG) == 0;
}

// A binary PPM (P6) with 8-bit levels, as `import` writes it.
struct rgb_image {
  int width = 0, height = 0;
  std::string pixels;
  std::array<uint8_t, 3> at(int x, int y) const {
    const auto* p = reinterpret_cast<const uint8_t*>(pixels.data()) + 3 * (y * width + x);
    return {p[0], p[1], p[2]};
  }
};

inline std::optional<rgb_image> read_ppm(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int levels = 0;
  rgb_image image;
  if (!(in >> magic >> image.width >> image.height >> levels) || magic != "P6" || levels != 255) {
    return std::nullopt;
  }
  in.get();
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  if (!in.read(image.pixels.data(), static_cast<std::streamsize>(image.pixels.size()))) {
    return std::nullopt;
  }
  return image;
}

// The virtual display: Xvfb on a free display number, gone with the object.
class virtual_display {
 public:
  explicit virtual_display(const fs::path& xvfb, const std::string& size = "1024x768") {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return;
    // Only the abstract socket: a display closing under the same number
    // removes its socket file, which may by then be this display's. No
    // reset when the last client leaves: a client connecting while the
    // server resets (torma just after an xdotool) is turned away.
    pid_ = start({xvfb.string(), "-screen", "0", size + "x24", "-nolisten", "tcp", "-nolisten",
                  "unix", "-noreset", "-displayfd", std::to_string(pipe_ends[1])});
    close(pipe_ends[1]);
    std::string number;
    char c;
    while (read(pipe_ends[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipe_ends[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~virtual_display() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      finish(pid_);
    }
  }
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// The child's exit status once it has ended, waiting up to `seconds`; none
// (and the child killed) if it is still running then.
inline std::optional<int> end_within(pid_t pid, int seconds) {
  for (int tenth = 0; tenth < seconds * 10; ++tenth) {
    int raw = 0;
    if (waitpid(pid, &raw, WNOHANG) == pid) {
      return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    }
    usleep(100'000);
  }
  kill(pid, SIGKILL);
  finish(pid);
  return std::nullopt;
}

// How long, in seconds, a test waits for what must come (a window, a line,
// a file) before it gives up: long enough for a loaded machine.
constexpr int patience = 60;

// Asks again every tenth of a second, up to `seconds`, until `done` says so.
template <typename Check>
bool eventually(int seconds, Check done) {
  for (int tenth = 0; tenth < seconds * 10; ++tenth) {
    if (done()) return true;
    usleep(100'000);
  }
  return done();
}

// xdotool and ImageMagick's import on one display, with a folder for
// what they write.
class display_tools {
 public:
  display_tools(fs::path xdotool, fs::path import, std::string display, fs::path scratch)
      : xdotool_(std::move(xdotool)),
        import_(std::move(import)),
        display_(std::move(display)),
        scratch_(std::move(scratch)) {}

  // What xdotool wrote, without its last line end.
  std::string xdotool(const std::vector<std::string>& args) const {
    std::vector<std::string> command = {xdotool_.string()};
    command.insert(command.end(), args.begin(), args.end());
    const fs::path out = scratch_ / "xdotool.out";
    finish(start(command, {"DISPLAY=" + display_}, out));
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  // The whole screen, if it could be taken.
  std::optional<rgb_image> grab() const {
    const fs::path shot = scratch_ / "screen.ppm";
    if (finish(start({import_.string(), "-display", display_, "-window", "root", "-depth", "8",
                      shot.string()},
                     {}, scratch_ / "import.out")) != 0) {
      return std::nullopt;
    }
    return read_ppm(shot);
  }
  // The first torma window once it is mapped, "" until then: keys and
  // the focus reach only a mapped window.
  std::string mapped_torma_window() const {
    const std::string ids = xdotool({"search", "--onlyvisible", "--class", "torma"});
    return ids.substr(0, ids.find('\n'));
  }
  // The title of the first torma window, "" while there is none.
  std::string torma_title() const {
    const std::string id = xdotool({"search", "--class", "torma"});
    if (id.empty()) return {};
    return xdotool({"getwindowname", id.substr(0, id.find('\n'))});
  }
  const std::string& display() const { return display_; }

 private:
  fs::path xdotool_;
  fs::path import_;
  std::string display_;
  fs::path scratch_;
};

}  // namespace test_support::xvfb
