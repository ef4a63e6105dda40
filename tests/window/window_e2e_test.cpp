// The real window on a virtual X display: a script played in the window
// gives the captures and trace of the same script played headless, and the
// screen shows the game's picture while it plays.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "read_file.h"
#include "small_disk.h"
#include "temp_directory.h"
#include "window_stage.h"

namespace {

using namespace test_support::xvfb;
namespace fs = std::filesystem;

class window_under_xvfb : public window_stage {
 protected:
  // A game waiting long at its title (a signal or the display's end comes
  // during the run), its trace and GIF in `outputs`,
  // started in the window and past its start-up lines (the window's
  // frontend is listening then).
  pid_t start_waiting_game(const fs::path& outputs) {
    const std::string script_text = "0 wait 600\n0 space down\n";
    const fs::path script = work.write("keys.txt", {script_text.begin(), script_text.end()});
    const pid_t game =
        start_torma({"--script", script.string(), "--trace", (outputs / "trace.jsonl").string(),
                     "--gif", (outputs / "run.gif").string()});
    eventually(patience, [&] { return said().find("Loading") != std::string::npos; });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return game;
  }
};

TEST_F(window_under_xvfb, PlaysAScriptAsHeadlessAndShowsTheGame) {
  const std::string script_text =
      "0 wait 0.5\n0 space down\n1 space up\n"
      "3 byte 0xE0\n3 left down\n12 byte 0xE0\n12 left up\n14 up down\n20 up up\n";
  const fs::path script = work.write("keys.txt", {script_text.begin(), script_text.end()});
  const auto run_args = [&](const std::string& kind) {
    return traced_run(script, kind, 45,
                      {"--capture", "0,1,30", "--capture-dir", (work.path() / kind).string()});
  };
  ASSERT_EQ(run_headless(run_args("headless")), 0);

  auto windowed = run_args("window");
  windowed.insert(windowed.end(), {"--scale", "2"});
  const pid_t game = start_in_window(windowed, work.path() / "window.out");
  ASSERT_GT(game, 0);

  // The window is 640x480 in the middle of the screen; at the default
  // speed the game plays for seconds, so look until the pond shows.
  const fs::path shot = work.path() / "screen.ppm";
  // Colour 75 of the fixture palette, the water, as the DAC widens it.
  const std::array<uint8_t, 3> water = {44, 73, 211};
  bool pond_seen = false;
  while (!pond_seen && still_running(game)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const auto screen = window_tools().grab();
    if (!screen) continue;
    ASSERT_EQ(screen->width, screen_width);
    int water_pixels = 0, inside = 0;
    for (int y = screen_height / 2 - 200; y < screen_height / 2 + 200; y += 4) {
      for (int x = screen_width / 2 - 280; x < screen_width / 2 + 280; x += 4) {
        ++inside;
        water_pixels += screen->at(x, y) == water;
      }
    }
    pond_seen = water_pixels * 2 > inside;
  }
  const int status = finish(game);
  EXPECT_TRUE(pond_seen) << "the window never showed the pond";
  ASSERT_EQ(status, 0) << test_support::read_file(work.path() / "window.out");

  EXPECT_EQ(test_support::read_file(work.path() / "window.jsonl"),
            test_support::read_file(work.path() / "headless.jsonl"));
  for (const char* capture : {"pass-00000.png", "pass-00001.png", "pass-00030.png"}) {
    const std::string windowed_capture = test_support::read_file(work.path() / "window" / capture);
    EXPECT_FALSE(windowed_capture.empty()) << capture;
    EXPECT_EQ(windowed_capture, test_support::read_file(work.path() / "headless" / capture))
        << capture;
  }
}

TEST_F(window_under_xvfb, ItsGifIsTheHeadlessOnesAndF12SavesWhereItIsTold) {
  const std::string script_text = "0 wait 0.5\n0 space down\n1 space up\n3 up down\n";
  const fs::path script = work.write("keys.txt", {script_text.begin(), script_text.end()});
  const auto run_args = [&](const std::string& kind) {
    return std::vector<std::string>{TORMA_BINARY,
                                    "--script",
                                    script.string(),
                                    "--gif",
                                    (work.path() / (kind + ".gif")).string(),
                                    "--data",
                                    data.path().string(),
                                    "--max-passes",
                                    "40"};
  };
  ASSERT_EQ(run_headless(run_args("headless")), 0);

  const fs::path shots = work.path() / "shots" / "of the pond";
  auto windowed = run_args("window");
  windowed.insert(windowed.end(), {"--integer-scale", "--screenshot-dir", shots.string()});
  const pid_t game = start_in_window(windowed, work.path() / "window.out");
  ASSERT_GT(game, 0);
  // F12 until a picture is saved: the key reaches the window once it is open.
  const fs::path saved = shots / "torma-0001.png";
  while (!fs::exists(saved) && still_running(game)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    window_tools().xdotool({"key", "F12"});
  }
  ASSERT_EQ(finish(game), 0) << test_support::read_file(work.path() / "window.out");
  EXPECT_TRUE(fs::exists(saved)) << test_support::read_file(work.path() / "window.out");
  const std::string gif = test_support::read_file(work.path() / "window.gif");
  EXPECT_GT(gif.size(), 1000u);
  EXPECT_TRUE(gif == test_support::read_file(work.path() / "headless.gif"));
}

}  // namespace

// A person's game: the window shows the report in text mode when the game
// ends and keeps it until a key (not a modifier alone; Alt+Enter switches to
// full screen there too), then torma ends with the game's status.
TEST_F(window_under_xvfb, KeepsTheReportAfterAPersonsGameUntilAKey) {
  const display_tools& tools = window_tools();
  const auto send = [&](const std::vector<std::string>& args) { tools.xdotool(args); };
  // Nearest neighbour, so that the text's pixels are its two colours.
  const pid_t game = start_torma({"--scale", "2", "--filter", "nearest"});
  ASSERT_GT(game, 0);
  // A key pressed before the window is mapped goes nowhere.
  ASSERT_TRUE(window_mapped()) << said();
  const auto reported = [&] { return said().find("Съедено раков") != std::string::npos; };
  // Space ends the title, Esc the game. Both are held until the report
  // comes, so that a pass sees them however slowly the game goes, and no
  // second press ends the report's wait.
  send({"keydown", "space"});
  send({"keydown", "Escape"});
  const bool ended = eventually(patience, [&] { return reported() || !still_running(game); });
  send({"keyup", "Escape"});
  send({"keyup", "space"});
  ASSERT_TRUE(ended && reported()) << said();
  ASSERT_TRUE(still_running(game)) << "the window closed with the game";

  // Grey text on black in the window's top left quarter, nothing else,
  // once the window shows the report.
  const std::array<uint8_t, 3> grey = {170, 170, 170}, black = {0, 0, 0};
  int grey_pixels = 0, other_pixels = 0;
  const bool report_shown = eventually(patience, [&] {
    const auto screen = tools.grab();
    if (!screen || screen->width != screen_width) return false;
    grey_pixels = other_pixels = 0;
    for (int y = screen_height / 2 - 240; y < screen_height / 2; ++y) {
      for (int x = screen_width / 2 - 320; x < screen_width / 2; ++x) {
        const auto pixel = screen->at(x, y);
        grey_pixels += pixel == grey;
        other_pixels += pixel != grey && pixel != black;
      }
    }
    return grey_pixels > 500 && other_pixels == 0;
  });
  EXPECT_TRUE(report_shown) << grey_pixels << " grey, " << other_pixels << " other pixels";
  EXPECT_GT(grey_pixels, 500);
  EXPECT_EQ(other_pixels, 0);
  ASSERT_TRUE(still_running(game)) << "the window closed with the game";

  for (const char* key : {"shift", "ctrl", "alt", "super", "Caps_Lock", "alt+Return"}) {
    send({"key", key});
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  // (Xvfb has no window manager to make the window full screen: that the
  // wait goes on is what shows here.)
  ASSERT_TRUE(still_running(game)) << "a modifier or Alt+Enter ended the wait";

  send({"keydown", "a"});
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  send({"keyup", "a"});
  const auto status = end_within(game, patience);
  ASSERT_TRUE(status) << "a key did not close the window";
  EXPECT_EQ(*status, 0) << said();
}

// --turbo for a person: however long the title waits for the key, the game
// then has its whole clock, run unpaced (its first hundred passes here: a
// sanitizer build plays some thirty a second).
TEST_F(window_under_xvfb, TurboGivesAPersonTheWholeGameAfterTheTitle) {
  const fs::path trace = work.path() / "trace.jsonl";
  const pid_t game = start_torma({"--turbo", "--max-passes", "100", "--trace", trace.string()});
  ASSERT_GT(game, 0);
  ASSERT_TRUE(window_mapped()) << said();
  // Unpaced, these seconds on the title would be hours of the PC's time.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  window_tools().xdotool({"keydown", "space"});
  const auto status = end_within(game, patience);
  window_tools().xdotool({"keyup", "space"});
  ASSERT_TRUE(status) << "the run did not end by itself";
  EXPECT_EQ(*status, 0) << said();
  const std::string passes = test_support::read_file(trace);
  EXPECT_EQ(std::count(passes.begin(), passes.end(), '\n'), 100) << "passes of play";
  EXPECT_EQ(passes.find("\"game_over\":1"), std::string::npos) << "the game was over at once";
}

// Each stop signal, once and twice, ends a window's game after the pass
// under way: torma says which it was, exits with the status a shell
// expects, and keeps what the run wrote.
TEST_F(window_under_xvfb, ASignalStopsTheGameWithItsOwnStatus) {
  struct signal_case {
    int signal;
    int status;
    const char* message;
  };
  const signal_case cases[] = {
      {SIGINT, 130, "torma: interrupted; the game stopped"},
      {SIGTERM, 143, "torma: terminated; the game stopped"},
      {SIGHUP, 129, "torma: hung up; the game stopped"},
      {SIGPIPE, 141, "torma: the output's reader went away; the game stopped"}};
  const fs::path outputs = work.path() / "outputs";
  for (const auto& c : cases) {
    for (const int times : {1, 2}) {
      SCOPED_TRACE(std::string(c.message) + " x" + std::to_string(times));
      fs::create_directories(outputs);
      const pid_t game = start_waiting_game(outputs);
      ASSERT_GT(game, 0);
      for (int n = 0; n < times; ++n) kill(game, c.signal);
      EXPECT_EQ(finish(game), c.status);
      const std::string told = said();
      EXPECT_NE(told.find(c.message), std::string::npos) << told;
      EXPECT_EQ(told.find("torma: "), told.rfind("torma: ")) << "one message: " << told;
      EXPECT_TRUE(fs::exists(outputs / "trace.jsonl"));
      for (const auto& entry : fs::directory_iterator(outputs)) {
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
      }
      fs::remove_all(outputs);
    }
  }
}

// The display going away mid-game (its server ended): torma says so, the
// run's outputs are kept, and it exits as for a hang-up, not with Xlib's
// own lines.
TEST_F(window_under_xvfb, TheDisplayGoingAwayStopsTheGameAndKeepsItsOutputs) {
  const fs::path outputs = work.path() / "outputs";
  fs::create_directories(outputs);
  const pid_t game = start_waiting_game(outputs);
  ASSERT_GT(game, 0);
  display.reset();  // the server ends
  EXPECT_EQ(finish(game), 129) << said();
  const std::string told = said();
  EXPECT_NE(told.find("torma: the display went away; the game stopped\n"), std::string::npos)
      << told;
  EXPECT_EQ(told.find("XIO"), std::string::npos) << told;
  EXPECT_TRUE(fs::exists(outputs / "trace.jsonl"));
  if (fs::exists(outputs / "run.gif")) {  // once the title was shown
    const std::string replay = test_support::read_file(outputs / "run.gif");
    EXPECT_EQ(replay.substr(0, 6), "GIF89a");
    EXPECT_EQ(replay.back(), ';') << "a replay ends with its trailer";
  }
  for (const auto& entry : fs::directory_iterator(outputs)) {
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
  }
}

// A person's keys recorded: kept when a signal ends the game, and a
// recording that cannot be written stops the game saying why.
TEST_F(window_under_xvfb, ARecordingIsKeptOrItsFailureTold) {
  test_support::small_disk disk(16 * 1024);
  struct record_case {
    const char* what;
    fs::path file;
    int status;
    std::string message;
  };
  std::vector<record_case> cases = {{"stopped by a signal", work.path() / "keys.txt", 143,
                                     "torma: terminated; the game stopped"}};
  if (disk.mounted()) {
    // The disk full before the recording begins.
    test_support::fill_the_disk(disk.path());
    cases.push_back({"on a full disk", disk.path() / "keys.txt", 2,
                     "torma: cannot write recording \"" + (disk.path() / "keys.txt").string() +
                         "\": No space left on device"});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path out = work.path() / "window.out";
    const pid_t game = start_in_window({TORMA_BINARY, "--record", c.file.string(), "--data",
                                        data.path().string(), "--start-time", "01:02:03"},
                                       out);
    ASSERT_GT(game, 0);
    const auto said = [&out] { return fs::exists(out) ? test_support::read_file(out) : ""; };
    if (c.status == 143) {
      // The start-up lines come once the window's frontend is listening.
      eventually(patience, [&] { return said().find("Loading") != std::string::npos; });
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      kill(game, SIGTERM);
    }
    EXPECT_EQ(finish(game), c.status);
    EXPECT_NE(said().find(c.message), std::string::npos) << said();
    if (c.status == 143) {
      const std::string recorded = test_support::read_file(c.file);
      EXPECT_NE(recorded.find("# start-time 01:02:03"), std::string::npos);
      // How it ended, and where: the replay stops there too.
      EXPECT_NE(recorded.find("\n# max-passes "), std::string::npos) << recorded;
      EXPECT_NE(recorded.find("\n# result signal worms 0 raks 0 "), std::string::npos) << recorded;
    } else {
      EXPECT_FALSE(fs::exists(c.file));
    }
  }
}

// A scale too big for the screen gives the largest that fits, in one line.
TEST_F(window_under_xvfb, AScaleBeyondTheScreenGivesTheLargestThatFits) {
  const std::string script_text = "0 wait 1\n0 space down\n";
  const fs::path script = work.write("keys.txt", {script_text.begin(), script_text.end()});
  const fs::path out = work.path() / "window.out";
  const pid_t game = start_in_window({TORMA_BINARY, "--script", script.string(), "--data",
                                      data.path().string(), "--scale", "5", "--max-passes", "20"},
                                     out);
  ASSERT_GT(game, 0);
  const display_tools& tools = window_tools();
  std::string geometry;
  eventually(patience, [&] {
    geometry = tools.xdotool({"search", "--class", "torma", "getwindowgeometry"});
    return !geometry.empty();
  });
  EXPECT_NE(geometry.find("Geometry: 640x480"), std::string::npos) << geometry;
  ASSERT_EQ(end_within(game, patience), 0) << test_support::read_file(out);
  const std::string said = test_support::read_file(out);
  EXPECT_NE(said.find("torma: --scale 5 does not fit the screen (1024x768); using 2\n"),
            std::string::npos)
      << said;
}

// A scale beyond the screen's height alone is cut down too; one exactly as
// tall as the screen stays, where no window manager adds a frame.
TEST(window_on_a_wide_screen, AScaleBeyondTheScreensHeightGivesTheLargestThatFits) {
  const auto xvfb = find_program("Xvfb");
  const auto xdotool = find_program("xdotool");
  if (!xvfb || !xdotool) GTEST_SKIP() << "needs Xvfb and xdotool";
  test_support::temp_directory data, work;
  test_support::write_fixture_data(data);
  virtual_display display(*xvfb, "2400x1200");
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  const std::string script_text = "0 wait 1\n0 space down\n";
  const fs::path script = work.write("keys.txt", {script_text.begin(), script_text.end()});
  const struct {
    const char* scale;
    const char* geometry;
    const char* said;  // or nothing
  } cases[] = {
      {"5", "Geometry: 1600x1200", nullptr},
      {"6", "Geometry: 1280x960",
       "torma: --scale 6 does not fit the screen (2400x1200); using 4\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    const fs::path out = work.path() / "window.out";
    const pid_t game = start({TORMA_BINARY, "--script", script.string(), "--data",
                              data.path().string(), "--scale", c.scale, "--max-passes", "20"},
                             {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy"}, out);
    ASSERT_GT(game, 0);
    const display_tools tools(*xdotool, "", display.name(), work.path());
    std::string geometry;
    eventually(patience, [&] {
      geometry = tools.xdotool({"search", "--class", "torma", "getwindowgeometry"});
      return !geometry.empty();
    });
    EXPECT_NE(geometry.find(c.geometry), std::string::npos) << geometry;
    ASSERT_EQ(end_within(game, patience), 0) << test_support::read_file(out);
    const std::string said = test_support::read_file(out);
    if (c.said) {
      EXPECT_NE(said.find(c.said), std::string::npos) << said;
    } else {
      EXPECT_EQ(said.find("does not fit"), std::string::npos) << said;
    }
  }
}

// A configuration file's scale and keys: the window opens at its scale, and
// A, bound to the left arrow there, reaches the game as the arrow does.
TEST_F(window_under_xvfb, AConfigFilesScaleAndKeysTakeEffect) {
  const std::string settings = "scale = 1\nkey-left = a, keypad-4\nkey-space = pad-b\n";
  const fs::path config = work.write("torma.conf", {settings.begin(), settings.end()});
  const display_tools& tools = window_tools();
  tools.xdotool({"mousemove", std::to_string(screen_width / 2), std::to_string(screen_height / 2)});
  const fs::path recording = work.path() / "keys.txt";
  const fs::path out = work.path() / "window.out";
  const pid_t game =
      start_in_window({TORMA_BINARY, "--config", config.string(), "--data", data.path().string(),
                       "--record", recording.string(), "--max-passes", "40"},
                      out);
  ASSERT_GT(game, 0);
  // Keys reach only a mapped window.
  std::string window;
  ASSERT_TRUE(eventually(patience, [&] {
    window = tools.mapped_torma_window();
    return !window.empty();
  })) << test_support::read_file(out);
  const std::string geometry = tools.xdotool({"getwindowgeometry", window});
  EXPECT_NE(geometry.find("Geometry: 320x240"), std::string::npos) << geometry;
  // Space ends the title; A held steers left until the run's last pass
  // (the recording takes its name as the run ends).
  eventually(patience, [&] {
    tools.xdotool({"key", "space"});
    tools.xdotool({"keydown", "a"});
    usleep(600'000);
    tools.xdotool({"keyup", "a"});
    return fs::exists(recording);
  });
  ASSERT_EQ(end_within(game, patience), 0) << test_support::read_file(out);
  const std::string recorded = test_support::read_file(recording);
  EXPECT_NE(recorded.find(" byte 0xE0\n"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find(" left down\n"), std::string::npos) << recorded;
  EXPECT_EQ(recorded.find("0x1E"), std::string::npos) << "A reached the game as itself";
  // Stopped by --max-passes, the recording says so, and its replay stops there.
  EXPECT_NE(recorded.find("\n# max-passes 40\n"), std::string::npos) << recorded;
  const fs::path replayed = work.path() / "replay.jsonl";
  ASSERT_EQ(finish(start({TORMA_BINARY, "--headless", "--data", data.path().string(), "--script",
                          recording.string(), "--trace", replayed.string()},
                         {}, work.path() / "replay.out")),
            0)
      << test_support::read_file(work.path() / "replay.out");
  const std::string trace = test_support::read_file(replayed);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 40);
}
