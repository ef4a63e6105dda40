// Every game played in the window is kept: the run is listed by --runs,
// verified by --verify, replays to the live game's trace and gives a link
// to the page; and one that cannot be written leaves the kept runs as they
// were, saying why.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "read_file.h"
#include "small_disk.h"
#include "temp_directory.h"
#include "xvfb.h"

namespace {

using namespace test_support::xvfb;
namespace fs = std::filesystem;

// A display with the pointer in its middle, where the window opens, and a
// state folder of the test's own for the kept runs.
struct stage {
  stage(const fs::path& xvfb, const fs::path& xdotool, fs::path state_home)
      : state(std::move(state_home)),
        display(xvfb),
        tools(xdotool, "", display.name(), work.path()) {
    test_support::write_fixture_data(data);
    if (!display.name().empty()) tools.xdotool({"mousemove", "512", "384"});
  }
  std::vector<std::string> environment() const {
    return {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy",
            "XDG_STATE_HOME=" + state.string()};
  }
  // torma with `arguments` after its data; its output in `out`.
  pid_t start_torma(const std::vector<std::string>& arguments, const std::string& out) const {
    std::vector<std::string> command = {TORMA_BINARY, "--data", data.path().string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return start(command, environment(), work.path() / out);
  }
  // A command run to its end: its status and what it wrote.
  std::pair<int, std::string> run(const std::vector<std::string>& arguments) const {
    const int status = finish(start_torma(arguments, "command.out"));
    return {status, test_support::read_file(work.path() / "command.out")};
  }
  std::vector<fs::path> kept() const {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(state / "torma" / "runs", error)) {
      // Not the hidden temporary file of a run being written.
      if (!entry.path().filename().string().starts_with(".")) files.push_back(entry.path());
    }
    return files;
  }
  // Plays a short game: Space ends the title, Left then Up held a while,
  // Esc ends the game; once `over`, a key puts the report away. Gives the
  // exit status (none if it never ended).
  std::optional<int> play_a_game(pid_t game, const std::function<bool()>& over) const {
    std::string window;
    if (!eventually(patience, [&] {
          window = tools.mapped_torma_window();
          return !window.empty();
        })) {
      return std::nullopt;
    }
    eventually(patience, [&] {
      tools.xdotool({"windowfocus", window});
      return tools.xdotool({"getwindowfocus"}) == window;
    });
    for (int i = 0; i < 5; ++i) {
      tools.xdotool({"key", "space"});
      usleep(200'000);
    }
    tools.xdotool({"keydown", "Left"});
    usleep(800'000);
    tools.xdotool({"keyup", "Left"});
    tools.xdotool({"keydown", "Up"});
    usleep(800'000);
    tools.xdotool({"keyup", "Up"});
    eventually(patience, [&] {
      tools.xdotool({"key", "Escape"});
      return eventually(1, over);
    });
    std::optional<int> status;
    eventually(patience, [&] {
      tools.xdotool({"key", "space"});
      int raw = 0;
      if (waitpid(game, &raw, WNOHANG) == game) {
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      }
      return status.has_value();
    });
    if (!status) end_within(game, 0);
    return status;
  }

  test_support::temp_directory data, work;
  fs::path state;
  virtual_display display;
  display_tools tools;
};

TEST(kept_runs_under_xvfb, AGameIsKeptListedVerifiedAndReplaysToItsLiveTrace) {
  const auto xvfb = find_program("Xvfb");
  const auto xdotool = find_program("xdotool");
  if (!xvfb || !xdotool) GTEST_SKIP() << "needs Xvfb and xdotool";
  test_support::temp_directory state;
  const stage s(*xvfb, *xdotool, state.path());
  ASSERT_FALSE(s.display.name().empty()) << "Xvfb did not start";
  const fs::path live = s.work.path() / "live.jsonl";
  const pid_t game = s.start_torma(
      {"--start-time", "10:00:00", "--trace", live.string(), "--no-auto-pause"}, "window.out");
  ASSERT_GT(game, 0);
  // The run is kept as the game ends, before its report is put away.
  ASSERT_EQ(s.play_a_game(game, [&] { return s.kept().size() == 1; }), 0)
      << test_support::read_file(s.work.path() / "window.out");
  const std::vector<fs::path> kept = s.kept();
  ASSERT_EQ(kept.size(), 1u);
  const std::string name = kept[0].stem().string();
  const std::string recording = test_support::read_file(kept[0]);
  EXPECT_NE(recording.find("# result esc "), std::string::npos) << recording;

  const auto [listed_status, listed] = s.run({"--runs"});
  EXPECT_EQ(listed_status, 0);
  EXPECT_NE(listed.find("Esc"), std::string::npos) << listed;
  EXPECT_NE(listed.find(name), std::string::npos) << listed;

  const auto [verified_status, verified] = s.run({"--verify", name});
  EXPECT_EQ(verified_status, 0) << verified;
  EXPECT_NE(verified.find(": verified: Esc, "), std::string::npos) << verified;

  const fs::path replay = s.work.path() / "replay.jsonl";
  const auto [replay_status, replay_said] =
      s.run({"--headless", "--script", "last", "--trace", replay.string()});
  ASSERT_EQ(replay_status, 0) << replay_said;
  const std::string live_trace = test_support::read_file(live);
  EXPECT_GT(std::count(live_trace.begin(), live_trace.end(), '\n'), 10);
  EXPECT_EQ(test_support::read_file(replay), live_trace);

  const auto [share_status, link] = s.run({"--share", name});
  EXPECT_EQ(share_status, 0);
  EXPECT_EQ(link.rfind("http://127.0.0.1:8080/#run=1.", 0), 0u) << link;
}

TEST(kept_runs_under_xvfb, ARunThatCannotBeWrittenLeavesTheKeptRunsAndSaysWhy) {
  const auto xvfb = find_program("Xvfb");
  const auto xdotool = find_program("xdotool");
  if (!xvfb || !xdotool) GTEST_SKIP() << "needs Xvfb and xdotool";
  test_support::small_disk disk(64 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "needs a small disk (root, outside a locked-down container)";
  const fs::path runs = disk.path() / "torma" / "runs";
  fs::create_directories(runs);
  const std::string earlier =
      "0 space down\n1 esc down\n# result esc worms 0 raks 0 net 0 "
      "passes 1 seconds 1.00\n";
  for (const char* name : {"2026-12-30-101010.txt", "2026-12-31-101010.txt"}) {
    std::FILE* file = std::fopen((runs / name).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(earlier.data(), 1, earlier.size(), file);
    std::fclose(file);
  }
  // The disk full.
  test_support::fill_the_disk(disk.path());

  const stage s(*xvfb, *xdotool, disk.path());
  ASSERT_FALSE(s.display.name().empty()) << "Xvfb did not start";
  const pid_t game = s.start_torma({"--no-auto-pause"}, "window.out");
  ASSERT_GT(game, 0);
  const auto said = [&] { return test_support::read_file(s.work.path() / "window.out"); };
  // The game goes on to its end, as if nothing was kept.
  ASSERT_EQ(s.play_a_game(game, [&] { return said().find("Съедено раков") != std::string::npos; }),
            0)
      << said();
  EXPECT_NE(said().find("torma: this game is not kept (cannot write recording"), std::string::npos)
      << said();
  EXPECT_NE(said().find("No space left on device); the kept runs are as they were"),
            std::string::npos)
      << said();
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(runs)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"2026-12-30-101010.txt", "2026-12-31-101010.txt"}));
  for (const std::string& name : names) EXPECT_EQ(test_support::read_file(runs / name), earlier);
}

}  // namespace
