// Sessions played by a person (here: key events at chosen virtual times):
// the game steers as written, and the recording played back headless, from
// the file alone, runs exactly as the session ran live.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "captured_output.h"
#include "host/cli/command_line.h"
#include "host/keys/key_bindings.h"
#include "host/run/game_run.h"
#include "host/script/script_reader.h"
#include "host/script/script_writer.h"
#include "person.h"
#include "read_file.h"
#include "temp_directory.h"
#include "usb_usages.h"

namespace host::input {
namespace {

using test_support::read_file;

struct run_output {
  int status;
  std::string console;
  std::string trace;
};

run_output run(const options& settings, session_listener* listener) {
  const test_support::captured_output console, errors;
  const int status =
      run_game(settings, {console.file(), errors.file()}, listener, listener != nullptr);
  return {status, console.text(), read_file(*settings.trace_file)};
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

struct session {
  const char* name;
  std::vector<key_action> actions;
  uint64_t stop_at;  // when the person closes the window
};

TEST(record_and_replay, ARecordingReplaysTheSessionExactly) {
  const std::vector<key_action> steering = {
      // At the title: Shift (no keystroke), then Space ends the wait.
      {1'800 * ms, usb::left_shift, true},
      {2'000 * ms, usb::left_shift, false},
      {2'500 * ms, usb::space, true},
      {2'520 * ms, usb::space, false},
      // Left held long enough to repeat, then a tap shorter than a pass.
      {3'000 * ms, usb::left, true},
      {4'400 * ms, usb::left, false},
      {5'000 * ms, usb::up, true},
      {5'010 * ms, usb::up, false},
      // Up held while Right comes and goes.
      {5'500 * ms, usb::up, true},
      {5'700 * ms, usb::keypad_6, true},
      {6'200 * ms, usb::keypad_6, false},
      {6'900 * ms, usb::up, false},
  };
  std::vector<key_action> to_the_end = steering;
  to_the_end.push_back({7'500 * ms, usb::escape, true});
  to_the_end.push_back({8'000 * ms, usb::escape, false});
  const session sessions[] = {
      {"closed by the person", steering, 8'000 * ms},
      {"ended by the game", to_the_end, 60'000 * ms},
  };

  test_support::temp_directory data;
  test_support::write_fixture_data(data);
  for (const session& s : sessions) {
    SCOPED_TRACE(s.name);
    test_support::temp_directory work;
    const auto keys = work.path() / "keys.txt";
    options live;
    live.data_directory = data.path();
    live.start_seconds = 23 * 3600 + 59 * 60 + 57;  // the clock turns midnight during play
    live.speed = 1.5;
    live.trace_file = work.path() / "live.jsonl";
    run_output played;
    {
      recording_writer recording(keys);
      person player(recording, s.actions, s.stop_at);
      played = run(live, &player);
      recording.commit();
    }

    const std::string replay_trace = (work.path() / "replay.jsonl").string();
    const std::string keys_file = keys.string();
    const std::string data_dir = data.path().string();
    const char* argv[] = {"torma",   "--headless",         "--script", keys_file.c_str(),
                          "--trace", replay_trace.c_str(), "--data",   data_dir.c_str()};
    const parsed_command_line command = parse_command_line(std::size(argv), argv);
    ASSERT_TRUE(command.run) << command.message;
    const run_output replayed = run(*command.run, nullptr);

    EXPECT_EQ(replayed.status, played.status);
    EXPECT_EQ(replayed.console, played.console);
    EXPECT_GT(count(played.trace, "\n"), 30u);
    EXPECT_EQ(replayed.trace, played.trace);
    // What made it worth checking: waits at the title, typematic repeats.
    const std::string recorded = read_file(keys);
    EXPECT_EQ(count(recorded, "0 wait "), 3u) << recorded;
    EXPECT_GT(count(recorded, " left down\n"), 4u) << recorded;
  }
}

// One number of a trace line, by its name.
double field(const std::string& line, const std::string& name) {
  const std::string key = "\"" + name + "\":";
  return std::stod(line.substr(line.find(key) + key.size()));
}

// The pass at which the n-th event matching `line` was delivered.
uint32_t delivered_at(const std::vector<script_event>& events, const std::string& line, int n = 0) {
  for (const script_event& event : events) {
    const std::string text = format_event(event);
    if (text.substr(text.find(' ') + 1) == line && n-- == 0) return event.pass;
  }
  ADD_FAILURE() << "never delivered: " << line;
  return 0;
}

TEST(live_keys, TheGameSteersAsWritten) {
  test_support::temp_directory data, work;
  test_support::write_fixture_data(data);
  const std::vector<key_action> actions = {
      {1'200 * ms, usb::space, true}, {1'250 * ms, usb::space, false},
      {2'000 * ms, usb::left, true},                                // held through its repeats
      {3'500 * ms, usb::left, false}, {4'000 * ms, usb::up, true},  // a tap within one pass
      {4'010 * ms, usb::up, false},   {5'000 * ms, usb::left, true},
      {5'500 * ms, usb::up, true},  // another key while Left is held
      {6'000 * ms, usb::up, false},   {7'000 * ms, usb::left, false},
  };
  options settings;
  settings.data_directory = data.path();
  settings.start_seconds = 0;
  settings.trace_file = work.path() / "live.jsonl";
  {
    recording_writer recording(work.path() / "keys.txt");
    person player(recording, actions, 7'500 * ms);
    run(settings, &player);
    recording.commit();
  }
  std::vector<std::string> passes(1);  // passes[n] is pass n's line
  std::istringstream trace(read_file(*settings.trace_file));
  for (std::string line; std::getline(trace, line);) passes.push_back(line);
  const auto events = read_script(work.path() / "keys.txt").events;
  const auto turned = [&](uint32_t pass) {
    return field(passes[pass], "heading") != field(passes[pass - 1], "heading");
  };
  const auto speed = [&](uint32_t pass) { return field(passes[pass], "speed"); };

  const uint32_t left_down = delivered_at(events, "left down");
  const uint32_t left_up = delivered_at(events, "left up");
  ASSERT_GT(left_up, left_down + 10);
  for (uint32_t pass = left_down; pass < left_up; ++pass) EXPECT_TRUE(turned(pass)) << pass;
  for (uint32_t pass = left_up; pass < left_up + 5; ++pass) EXPECT_FALSE(turned(pass)) << pass;

  const uint32_t tap = delivered_at(events, "up down");
  EXPECT_EQ(delivered_at(events, "up up"), tap);  // so the game never saw Up
  EXPECT_EQ(speed(tap), 0);
  EXPECT_EQ(speed(tap + 1), 0);

  const uint32_t up_held = delivered_at(events, "up down", 1);
  const uint32_t up_up = delivered_at(events, "up up", 1);
  ASSERT_GT(up_up, up_held + 3);
  EXPECT_TRUE(turned(up_held - 1));
  for (uint32_t pass = up_held; pass < up_up; ++pass) {
    EXPECT_FALSE(turned(pass)) << pass;
    EXPECT_EQ(speed(pass), speed(pass - 1) + 1) << pass;
  }
  // Left is still down, but no longer the key the keyboard repeats.
  for (uint32_t pass = up_up; pass < passes.size(); ++pass) EXPECT_FALSE(turned(pass)) << pass;
}

// A person's session, played from the start with fixture data: its
// recording and its trace; paused from `pause.first` to `pause.second`.
struct played_session {
  std::string recording;
  std::string trace;
};
played_session play_session(const std::filesystem::path& data,
                            const std::vector<key_action>& actions, uint64_t stop_at,
                            const key_bindings& bindings = {},
                            std::pair<uint64_t, uint64_t> pause = {0, 0}) {
  test_support::temp_directory work;
  options settings;
  settings.data_directory = data;
  settings.start_seconds = 0;
  settings.trace_file = work.path() / "live.jsonl";
  played_session played;
  {
    recording_writer recording(work.path() / "keys.txt");
    person player(recording, actions, stop_at, bindings);
    player.pause_between(pause.first, pause.second);
    played.trace = run(settings, &player).trace;
    recording.commit();
  }
  played.recording = read_file(work.path() / "keys.txt");
  return played;
}

// W A S D bound to the arrows reach the game as the arrows do: the same
// recording, byte for byte, and two keys held for one arrow are one key.
TEST(live_keys, BoundKeysRecordAsThePcKeysTheyAreBoundTo) {
  key_bindings wasd;
  ASSERT_EQ(wasd.bind(game_key::up, "w"), "");
  ASSERT_EQ(wasd.bind(game_key::left, "a"), "");
  ASSERT_EQ(wasd.bind(game_key::right, "d"), "");
  const auto session_with = [](uint16_t up, uint16_t left, uint16_t right) {
    return std::vector<key_action>{
        {1'200 * ms, usb::space, true}, {1'250 * ms, usb::space, false},
        {2'000 * ms, left, true},  // held through its repeats
        {3'500 * ms, left, false},      {4'000 * ms, up, true},
        {4'600 * ms, up, false},        {5'000 * ms, right, true},
        {5'300 * ms, right, false},
    };
  };
  std::vector<key_action> both = session_with(usb::up, usb::left, usb::right);
  // W comes down while Up is held and goes while Up stays: Up stays down.
  both.insert(both.begin() + 5, {4'200 * ms, usb::w, true});
  both.insert(both.begin() + 6, {4'400 * ms, usb::w, false});
  struct played {
    const char* name;
    std::vector<key_action> actions;
  };
  const played sessions[] = {
      {"the arrows", session_with(usb::up, usb::left, usb::right)},
      {"W A D", session_with(usb::w, usb::a, usb::d)},
      {"W while Up is held", both},
  };
  test_support::temp_directory data;
  test_support::write_fixture_data(data);
  std::vector<std::string> recordings, traces;
  for (const played& p : sessions) {
    SCOPED_TRACE(p.name);
    const played_session session = play_session(data.path(), p.actions, 6'000 * ms, wasd);
    recordings.push_back(session.recording);
    traces.push_back(session.trace);
  }
  EXPECT_GT(count(recordings[0], " left down\n"), 4u) << recordings[0];
  for (std::size_t i = 1; i < recordings.size(); ++i) {
    EXPECT_EQ(recordings[i], recordings[0]) << sessions[i].name;
    EXPECT_EQ(traces[i], traces[0]) << sessions[i].name;
  }
}

// A key pressed while paused reaches nothing, nor does its release, after
// the pause or in it; a key held into the pause and let go in it comes up,
// as in a session without the pause.
TEST(live_keys, KeysPressedWhilePausedReachNothing) {
  const std::vector<key_action> start = {{1'200 * ms, usb::space, true},
                                         {1'250 * ms, usb::space, false},
                                         {2'000 * ms, usb::left, true}};
  struct played {
    const char* name;
    std::vector<key_action> actions;
    bool pause;
  };
  const auto with = [&](std::vector<key_action> more) {
    std::vector<key_action> actions = start;
    actions.insert(actions.end(), more.begin(), more.end());
    return actions;
  };
  const played sessions[] = {
      {"Left let go in the pause's time, unpaused", with({{3'300 * ms, usb::left, false}}), false},
      {"Left let go in the pause", with({{3'300 * ms, usb::left, false}}), true},
      {"Up pressed and let go in the pause, Right pressed in it and let go after",
       with({{3'100 * ms, usb::up, true},
             {3'200 * ms, usb::up, false},
             {3'300 * ms, usb::left, false},
             {3'500 * ms, usb::right, true},
             {4'500 * ms, usb::right, false}}),
       true},
  };
  test_support::temp_directory data;
  test_support::write_fixture_data(data);
  std::vector<std::string> recordings, traces;
  for (const played& p : sessions) {
    SCOPED_TRACE(p.name);
    const auto pause = p.pause ? std::pair{3'000 * ms, 4'000 * ms} : std::pair{0 * ms, 0 * ms};
    const played_session session = play_session(data.path(), p.actions, 5'500 * ms, {}, pause);
    recordings.push_back(session.recording);
    traces.push_back(session.trace);
  }
  EXPECT_EQ(count(recordings[0], " left up\n"), 1u) << recordings[0];
  EXPECT_EQ(count(recordings[0], " up down\n"), 0u) << recordings[0];
  for (std::size_t i = 1; i < recordings.size(); ++i) {
    EXPECT_EQ(recordings[i], recordings[0]) << sessions[i].name;
    EXPECT_EQ(traces[i], traces[0]) << sessions[i].name;
  }
}

}  // namespace
}  // namespace host::input
