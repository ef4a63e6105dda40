// Driving the real window on a virtual X display: Xvfb, child processes,
// xdotool and screen grabs, for the window's end-to-end tests.
#pragma once

#include <fcntl.h>
#include <signal.h>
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

#include "child_process.h"

namespace test_support::xvfb {

namespace fs = std::filesystem;

using test_support::end_within;
using test_support::find_program;
using test_support::still_running;

// A child process with extra environment variables; standard output and
// error go to `output` if given.
inline pid_t start(const std::vector<std::string>& args,
                   const std::vector<std::string>& extra_env = {},
                   const std::optional<fs::path>& output = std::nullopt) {
  child_launch how;
  how.command = args;
  how.environment = extra_env;
  // None of the kept runs of the person who runs the tests; a test gives its
  // own XDG_STATE_HOME in `extra_env` (the first of a name counts).
  how.environment.emplace_back("XDG_STATE_HOME=/nonexistent/torma-tests");
  if (output) how.output = *output;
  return start_child(how);
}

inline int finish(pid_t pid) {
  return exit_status(pid);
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
