// Watching a script in the window under Xvfb: paused, it steps a pass at a
// time; back ten passes lands on the very pass a straight replay shows; the
// trace comes out as a straight replay's however it was watched.
#include <gtest/gtest.h>

#include "read_file.h"
#include "temp_directory.h"
#include "window_stage.h"

namespace {

using namespace test_support::xvfb;
using test_support::read_file;

using watching_a_script = window_stage;

TEST_F(watching_a_script, StepsBacksAndLandsOnTheSamePassAsAStraightReplay) {
  const std::string script_text =
      "0 wait 0.5\n0 space down\n1 space up\n3 byte 0xE0\n3 left down\n40 byte 0xE0\n"
      "40 left up\n42 up down\n";
  const fs::path script = work.write("keys.txt", {script_text.begin(), script_text.end()});
  ASSERT_EQ(run_headless(traced_run(script, "headless", 90)), 0);

  const display_tools& tools = window_tools();
  const fs::path shots = work.path() / "shots";
  auto windowed = traced_run(script, "window", 90);
  windowed.insert(windowed.end(), {"--screenshot-dir", shots.string()});
  const pid_t game = start_in_window(windowed, work.path() / "window.out");
  ASSERT_GT(game, 0);
  // Keys reach the window once it is mapped and has the focus.
  std::string window;
  ASSERT_TRUE(eventually(patience, [&] {
    window = tools.mapped_torma_window();
    return !window.empty();
  })) << read_file(work.path() / "window.out");
  ASSERT_TRUE(eventually(patience, [&] {
    tools.xdotool({"windowfocus", window});
    return tools.xdotool({"getwindowfocus"}) == window;
  }));

  const auto paused_at = [&] {
    const std::string title = tools.torma_title();
    const std::string at = "paused at pass ";
    const auto found = title.find(at);
    return found == std::string::npos ? -1 : std::stoi(title.substr(found + at.size()));
  };
  const auto press_until_paused_at = [&](const std::string& key, int pass) {
    tools.xdotool({"key", key});
    return eventually(patience, [&] { return paused_at() == pass; });
  };
  tools.xdotool({"key", "Pause"});
  ASSERT_TRUE(eventually(patience, [&] { return paused_at() >= 0; })) << tools.torma_title();
  // Steps land on the start of a pass; from pass 10 on the player turns each
  // pass, so every pass's picture differs.
  do {
    const int next = paused_at() + 1;
    ASSERT_TRUE(press_until_paused_at("period", next)) << tools.torma_title();
  } while (paused_at() < 10);
  const int first = paused_at();
  const fs::path shot_1 = shots / "torma-0001.png", shot_2 = shots / "torma-0002.png";
  tools.xdotool({"key", "F12"});
  ASSERT_TRUE(eventually(patience, [&] { return fs::exists(shot_1); }));
  for (int step = 1; step <= 12; ++step) {
    ASSERT_TRUE(press_until_paused_at("Right", first + step)) << tools.torma_title();
  }
  ASSERT_TRUE(press_until_paused_at("Left", first + 2)) << tools.torma_title();
  ASSERT_TRUE(press_until_paused_at("comma", first - 8)) << tools.torma_title();
  for (int pass = paused_at() + 1; pass <= first; ++pass) {
    ASSERT_TRUE(press_until_paused_at("period", pass)) << tools.torma_title();
  }
  tools.xdotool({"key", "F12"});
  ASSERT_TRUE(eventually(patience, [&] { return fs::exists(shot_2); }));
  EXPECT_TRUE(read_file(shot_1) == read_file(shot_2)) << "back and forth, the picture differs";

  ASSERT_TRUE(press_until_paused_at("Home", 0)) << tools.torma_title();
  tools.xdotool({"key", "plus"});
  tools.xdotool({"key", "plus"});
  tools.xdotool({"key", "Pause"});
  EXPECT_TRUE(eventually(patience, [&] {
    return tools.torma_title() == "ТОРМА — 4 times as fast";
  })) << tools.torma_title();
  const auto status = end_within(game, patience);
  ASSERT_EQ(status, 0) << read_file(work.path() / "window.out");
  EXPECT_TRUE(read_file(work.path() / "window.jsonl") == read_file(work.path() / "headless.jsonl"))
      << "the watched trace is not the straight one";
  // The start-up lines were shown once, however often it went back.
  const std::string said = read_file(work.path() / "window.out");
  EXPECT_EQ(said.find("Loading"), said.rfind("Loading")) << said;
}

}  // namespace
