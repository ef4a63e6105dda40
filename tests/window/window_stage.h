// The stage every window end-to-end test plays on: Xvfb, xdotool and
// ImageMagick's import (skipped where one is missing), the fixture data, a
// folder for the run, a virtual display with the pointer in its middle (keys
// go to the window under the pointer: Xvfb has no window manager), and torma
// started on that display without sound.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "read_file.h"
#include "temp_directory.h"
#include "xvfb.h"

namespace test_support::xvfb {

inline constexpr int screen_width = 1024, screen_height = 768;

class window_stage : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto xvfb = find_program("Xvfb");
    const auto xdotool = find_program("xdotool");
    const auto import = find_program("import");
    if (!xvfb || !xdotool || !import) {
      GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick's import";
    }
    write_fixture_data(data);
    display.emplace(*xvfb);
    ASSERT_FALSE(display->name().empty()) << "Xvfb did not start";
    tools_.emplace(*xdotool, *import, display->name(), work.path());
    tools_->xdotool(
        {"mousemove", std::to_string(screen_width / 2), std::to_string(screen_height / 2)});
  }

  const display_tools& window_tools() const { return *tools_; }
  // `command` (torma's path first) in a window on the display; its output
  // and errors go to `output`.
  pid_t start_in_window(const std::vector<std::string>& command, const fs::path& output) const {
    return start(command, {"DISPLAY=" + display->name(), "SDL_AUDIODRIVER=dummy"}, output);
  }
  // torma with `arguments` after its data, its output in window.out.
  pid_t start_torma(const std::vector<std::string>& arguments) const {
    std::vector<std::string> command = {TORMA_BINARY, "--data", data.path().string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return start_in_window(command, window_output());
  }
  // torma playing `script` from midnight for `passes` passes, its trace in
  // KIND.jsonl of the work folder, `more` settings after: one of two runs
  // set side by side, "headless" and "window".
  std::vector<std::string> traced_run(const fs::path& script, const std::string& kind, int passes,
                                      const std::vector<std::string>& more = {}) const {
    std::vector<std::string> command = {TORMA_BINARY,
                                        "--script",
                                        script.string(),
                                        "--trace",
                                        (work.path() / (kind + ".jsonl")).string(),
                                        "--data",
                                        data.path().string(),
                                        "--start-time",
                                        "00:00:00",
                                        "--max-passes",
                                        std::to_string(passes)};
    command.insert(command.end(), more.begin(), more.end());
    return command;
  }
  // `command` (torma's path first) run headless to its end, its output in
  // headless.out: its status.
  int run_headless(std::vector<std::string> command) const {
    command.insert(command.begin() + 1, "--headless");
    return finish(start(command, {}, work.path() / "headless.out"));
  }
  fs::path window_output() const { return work.path() / "window.out"; }
  // What torma said in window.out so far.
  std::string said() const {
    return fs::exists(window_output()) ? read_file(window_output()) : std::string();
  }
  bool window_mapped() const {
    return eventually(patience, [&] { return !tools_->mapped_torma_window().empty(); });
  }

  temp_directory data, work;
  std::optional<virtual_display> display;

 private:
  std::optional<display_tools> tools_;
};

}  // namespace test_support::xvfb
