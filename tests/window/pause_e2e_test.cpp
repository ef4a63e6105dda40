// The pause under Xvfb: the key freezes the game and its picture, with the
// window's own mark over it, and a recording of a paused game replays to the
// same trace; a window that loses the focus pauses until it has it again,
// unless told not to.
#include <gtest/gtest.h>

#include "read_file.h"
#include "temp_directory.h"
#include "window_stage.h"

namespace {

using namespace test_support::xvfb;
using test_support::read_file;

std::string read_if_there(const fs::path& file) {
  return fs::exists(file) ? read_file(file) : std::string();
}

using window_pause = window_stage;

// The pond (colour 75 of the fixture palette, the water, as the DAC widens
// it) fills most of the 640x480 picture at 192,144.
bool pond_fills_the_picture(const display_tools& tools) {
  const auto screen = tools.grab();
  if (!screen) return false;
  int water = 0, inside = 0;
  for (int y = 144; y < 144 + 480; y += 8) {
    for (int x = 192; x < 192 + 640; x += 8) {
      ++inside;
      water += screen->at(x, y) == std::array<uint8_t, 3>{44, 73, 211};
    }
  }
  return water * 2 > inside;
}

TEST_F(window_pause, FreezesTheGameUnderItsMarkAndTheRecordingReplaysTheSame) {
  const display_tools* tools = &window_tools();
  const fs::path recording = work.path() / "keys.txt";
  const pid_t game = start_in_window(
      {TORMA_BINARY, "--data", data.path().string(), "--scale", "2", "--record", recording.string(),
       "--trace", (work.path() / "live.jsonl").string(), "--max-passes", "70"},
      work.path() / "window.out");
  ASSERT_GT(game, 0);
  // Space ends the title once the window listens: then the pond (colour
  // 75 of the fixture palette, the water, as the DAC widens it) fills the
  // 640x480 picture at 192,144.
  const auto pond_shown = [&] { return pond_fills_the_picture(*tools); };
  ASSERT_TRUE(eventually(patience, [&] {
    tools->xdotool({"key", "space"});
    return eventually(1, pond_shown);
  })) << read_if_there(work.path() / "window.out");
  tools->xdotool({"keydown", "Left"});
  tools->xdotool({"key", "Pause"});
  ASSERT_TRUE(eventually(patience, [&] { return tools->torma_title() == "ТОРМА — paused"; }))
      << tools->torma_title();
  tools->xdotool({"keyup", "Left"});  // let go while paused: heard after the pause

  // The picture stands still, the pause mark (two light bars in the top
  // right corner of the 640x480 picture at 192,144) over it.
  usleep(300'000);
  const auto paused = tools->grab();
  usleep(800'000);
  const auto still = tools->grab();
  ASSERT_TRUE(paused && still);
  EXPECT_TRUE(paused->pixels == still->pixels) << "the game went on while paused";
  const auto mark = paused->at(192 + 640 - 15 - 5 * 5 + 3, 144 + 15 + 10);
  EXPECT_GT(mark[0], 200);
  EXPECT_GT(mark[1], 200);
  EXPECT_GT(mark[2], 200);

  tools->xdotool({"key", "F9"});  // the other pause key resumes
  EXPECT_TRUE(eventually(patience, [&] { return tools->torma_title() == "ТОРМА"; }))
      << tools->torma_title();
  const auto status = end_within(game, patience);
  ASSERT_EQ(status, 0) << read_file(work.path() / "window.out");
  EXPECT_NE(read_file(recording).find("left up"), std::string::npos) << read_file(recording);

  ASSERT_EQ(finish(start({TORMA_BINARY, "--headless", "--script", recording.string(), "--trace",
                          (work.path() / "replay.jsonl").string(), "--data", data.path().string(),
                          "--max-passes", "70"},
                         {}, work.path() / "replay.out")),
            0)
      << read_file(work.path() / "replay.out");
  const std::string live = read_file(work.path() / "live.jsonl");
  EXPECT_GT(std::count(live.begin(), live.end(), '\n'), 60);
  EXPECT_TRUE(read_file(work.path() / "replay.jsonl") == live) << "the replay went otherwise";
}

// Keys pressed while paused reach nothing: not the title, which stays until
// a key is pressed while the game runs, nor the pond (Right, . and Home
// included); the recording has none of them and replays to the live trace.
TEST_F(window_pause, PressesWhilePausedReachNothing) {
  const display_tools* tools = &window_tools();
  const fs::path recording = work.path() / "keys.txt";
  const pid_t game = start_in_window(
      {TORMA_BINARY, "--data", data.path().string(), "--scale", "2", "--record", recording.string(),
       "--trace", (work.path() / "live.jsonl").string(), "--max-passes", "40"},
      work.path() / "window.out");
  ASSERT_GT(game, 0);
  const auto pond_shown = [&] { return pond_fills_the_picture(*tools); };
  const auto pause_and_press = [&](const std::vector<std::string>& keys) {
    tools->xdotool({"key", "Pause"});
    ASSERT_TRUE(eventually(patience, [&] { return tools->torma_title() == "ТОРМА — paused"; }))
        << tools->torma_title();
    for (const std::string& key : keys) tools->xdotool({"key", key});
    usleep(200'000);
    tools->xdotool({"key", "Pause"});
    ASSERT_TRUE(eventually(patience, [&] { return tools->torma_title() == "ТОРМА"; }))
        << tools->torma_title();
  };
  // At the title once the window is there.
  ASSERT_TRUE(eventually(patience, [&] { return !tools->mapped_torma_window().empty(); }))
      << read_if_there(work.path() / "window.out");
  usleep(500'000);
  pause_and_press({"space", "Return", "a"});
  usleep(1'000'000);
  EXPECT_FALSE(pond_shown()) << "a key pressed while paused left the title";
  ASSERT_TRUE(eventually(patience, [&] {
    tools->xdotool({"key", "space"});
    return eventually(1, pond_shown);
  })) << read_if_there(work.path() / "window.out");
  pause_and_press({"Right", "period", "Home", "Up"});
  const auto status = end_within(game, patience);
  ASSERT_EQ(status, 0) << read_file(work.path() / "window.out");
  const std::string keys = read_file(recording);
  std::size_t presses = 0;
  for (std::size_t at = keys.find(" down"); at != std::string::npos;
       at = keys.find(" down", at + 1)) {
    ++presses;
  }
  EXPECT_EQ(presses, 1u) << keys;  // the Space that left the title, pressed while it ran
  EXPECT_EQ(keys.find("right"), std::string::npos) << keys;
  EXPECT_EQ(keys.find("up down"), std::string::npos) << keys;

  ASSERT_EQ(finish(start({TORMA_BINARY, "--headless", "--script", recording.string(), "--trace",
                          (work.path() / "replay.jsonl").string(), "--data", data.path().string(),
                          "--max-passes", "40"},
                         {}, work.path() / "replay.out")),
            0)
      << read_file(work.path() / "replay.out");
  EXPECT_TRUE(read_file(work.path() / "replay.jsonl") == read_file(work.path() / "live.jsonl"))
      << "the replay went otherwise";
}

TEST_F(window_pause, LosingTheFocusPausesUntilItComesBackUnlessToldNot) {
  const std::string script_text = "0 wait 0.5\n0 space down\n1 space up\n3 up down\n";
  const fs::path script = work.write("keys.txt", {script_text.begin(), script_text.end()});
  ASSERT_EQ(run_headless(traced_run(script, "headless", 100)), 0);

  const display_tools* tools = &window_tools();
  const std::string root = tools->xdotool({"search", "--maxdepth", "0", "--name", ""});
  for (const bool auto_pause : {true, false}) {
    SCOPED_TRACE(auto_pause ? "pausing" : "--no-auto-pause");
    auto windowed = traced_run(script, "window", 100);
    if (!auto_pause) windowed.push_back("--no-auto-pause");
    const pid_t game = start_in_window(windowed, work.path() / "window.out");
    ASSERT_GT(game, 0);
    // The focus can go only to a mapped window, and it must have come
    // there before it can be lost.
    std::string window;
    ASSERT_TRUE(eventually(patience, [&] {
      window = tools->mapped_torma_window();
      return !window.empty();
    })) << read_if_there(work.path() / "window.out");
    ASSERT_TRUE(eventually(patience, [&] {
      tools->xdotool({"windowfocus", window});
      return tools->xdotool({"getwindowfocus"}) == window;
    }));
    usleep(300'000);
    tools->xdotool({"windowfocus", root});  // the focus goes elsewhere
    if (auto_pause) {
      std::string title;
      ASSERT_TRUE(eventually(patience, [&] {
        title = tools->torma_title();
        return title.find("paused at pass") != std::string::npos;
      })) << title;
      usleep(1'000'000);
      EXPECT_EQ(tools->torma_title(), title) << "the passes went on without the focus";
      EXPECT_TRUE(still_running(game));
      tools->xdotool({"windowfocus", window});
    }
    const auto status = end_within(game, 2 * patience);
    ASSERT_EQ(status, 0) << read_file(work.path() / "window.out");
    EXPECT_EQ(read_file(work.path() / "window.jsonl"), read_file(work.path() / "headless.jsonl"));
  }
}

}  // namespace
