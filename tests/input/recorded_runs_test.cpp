// Recordings that say what they must give: each way a session ends is in
// its recording, which replays to the pass the session stopped at and
// verifies; a recording changed in one event departs at the checkpoint
// after the change; one without checkpoints still replays.
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "captured_output.h"
#include "child_process.h"
#include "host/run/game_run.h"
#include "host/run/run_verification.h"
#include "host/script/script_reader.h"
#include "person.h"
#include "read_file.h"
#include "temp_directory.h"
#include "usb_usages.h"

namespace host::input {
namespace {

using test_support::read_file;

struct played_run {
  std::string recording;
  std::string trace;
};

// Plays a session live, recorded, with a trace.
played_run play(const options& base, const std::vector<key_action>& actions, uint64_t stop_at) {
  test_support::temp_directory work;
  options live = base;
  live.trace_file = work.path() / "live.jsonl";
  {
    recording_writer recording(work.path() / "keys.txt");
    person player(recording, actions, stop_at);
    const test_support::captured_output console, errors;
    EXPECT_EQ(run_game(live, {console.file(), errors.file()}, &player, true), 0) << errors.text();
    recording.commit();
  }
  return {read_file(work.path() / "keys.txt"), read_file(*live.trace_file)};
}

// The trace of a script replayed headless.
std::string replay_trace(const std::string& script, const std::filesystem::path& data) {
  test_support::temp_directory work;
  options replay;
  replay.headless = true;
  replay.data_directory = data;
  replay.script_file = work.write("keys.txt", {script.begin(), script.end()});
  replay.trace_file = work.path() / "replay.jsonl";
  const test_support::captured_output console, errors;
  EXPECT_EQ(run_game(replay, {console.file(), errors.file()}, nullptr, false), 0) << errors.text();
  return read_file(*replay.trace_file);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string without_lines_starting(const std::string& text,
                                   const std::vector<std::string>& starts) {
  std::string kept;
  for (const std::string& line : lines_of(text)) {
    bool dropped = false;
    for (const std::string& start : starts) dropped = dropped || line.starts_with(start);
    if (!dropped) kept += line + "\n";
  }
  return kept;
}

const std::vector<key_action> steering = {
    {1'200 * ms, usb::space, true}, {1'250 * ms, usb::space, false}, {2'000 * ms, usb::up, true},
    {3'000 * ms, usb::up, false},   {3'500 * ms, usb::left, true},   {4'700 * ms, usb::left, false},
    {6'000 * ms, usb::right, true}, {6'600 * ms, usb::right, false},
};

std::vector<key_action> with(std::vector<key_action> actions, const key_action& more) {
  actions.push_back(more);
  return actions;
}

class recorded_runs : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::write_fixture_data(data_);
    base_.data_directory = data_.path();
    base_.start_seconds = 10 * 3600;
  }
  test_support::temp_directory data_;
  options base_;
};

TEST_F(recorded_runs, EachEndingIsRecordedReplaysToItsPassAndVerifies) {
  struct ending_case {
    const char* ending;
    std::vector<key_action> actions;
    uint64_t stop_at;
    std::optional<uint32_t> max_passes;
  };
  const std::vector<ending_case> cases = {
      {"esc", with(steering, {7'000 * ms, usb::escape, true}), 60'000 * ms, {}},
      {"time", steering, 400'000 * ms, {}},
      {"max-passes", steering, 400'000 * ms, 40},
      {"closed", steering, 8'000 * ms, {}},
  };
  for (const ending_case& c : cases) {
    SCOPED_TRACE(c.ending);
    options live = base_;
    live.max_passes = c.max_passes;
    const played_run run = play(live, c.actions, c.stop_at);
    const std::size_t passes = lines_of(run.trace).size();
    EXPECT_NE(run.recording.find("# recording-format 2\n# torma-version "), std::string::npos)
        << run.recording;
    EXPECT_NE(run.recording.find(std::string("# result ") + c.ending + " "), std::string::npos)
        << run.recording;
    EXPECT_NE(run.recording.find(" passes " + std::to_string(passes) + " "), std::string::npos)
        << run.recording;
    if (c.max_passes) {
      EXPECT_EQ(passes, 40u);
    }
    // The replay, from the file alone, stops where the session stopped.
    EXPECT_EQ(replay_trace(run.recording, data_.path()), run.trace);

    const run_verdict verdict = verify_recording(run.recording, "keys.txt", data_.path());
    ASSERT_EQ(verdict.what, run_verdict::outcome::verified) << verdict_words(verdict);
    EXPECT_EQ(ending_word(verdict.result->ending), std::string(c.ending));
    EXPECT_EQ(verdict.result->passes, passes);
  }
}

// Writes down what a run gives, as a recording does: its checkpoints and
// its end.
class what_a_run_gives : public session_listener {
 public:
  explicit what_a_run_gives(recording_writer& out) : out_(out) {}
  void checkpoint_taken(const checkpoint& point) override { out_.write_checkpoint(point); }
  void run_ended(const run_result& result, const checkpoint& last) override {
    out_.write_end(result, last);
  }

 private:
  recording_writer& out_;
};

// The keys of a whole game that eats the five worms and the twenty raks,
// with what their run gives: the recording of that game.
TEST_F(recorded_runs, AGameThatEatsEverythingEndsAllEatenAndVerifies) {
  const std::string keys = read_file(TORMA_EATS_EVERYTHING);
  test_support::temp_directory work;
  options replay;  // as the recording's replay runs it: at the script's own start
  replay.headless = true;
  replay.data_directory = data_.path();
  replay.script_file = work.write("keys.txt", {keys.begin(), keys.end()});
  {
    recording_writer gives(work.path() / "gives.txt");
    what_a_run_gives listener(gives);
    const test_support::captured_output console, errors;
    ASSERT_EQ(run_game(replay, {console.file(), errors.file()}, &listener, false), 0)
        << errors.text();
    gives.commit();
  }
  const std::string recording = keys + read_file(work.path() / "gives.txt");
  EXPECT_NE(recording.find("# result all-eaten worms 5 raks 20 net 0 "), std::string::npos)
      << recording;
  const run_verdict verdict = verify_recording(recording, "keys.txt", data_.path());
  ASSERT_EQ(verdict.what, run_verdict::outcome::verified) << verdict_words(verdict);
  EXPECT_EQ(verdict.result->ending, run_ending::all_eaten);
  EXPECT_EQ(verdict.result->worms, 5);
  EXPECT_EQ(verdict.result->raks, 20);
  EXPECT_FALSE(verdict.result->net);
}

TEST_F(recorded_runs, TheTimeUpIsTheFullGameAndAWholeGameHasCheckpointsEveryFiftyPasses) {
  const played_run run = play(base_, steering, 400'000 * ms);
  const recording_facts facts = read_recording_facts(run.recording, "keys.txt");
  ASSERT_TRUE(facts.result);
  EXPECT_EQ(facts.result->ending, run_ending::time);
  // The game's 180 seconds, from its clock's start: a little under, as the
  // starting second's fraction is not counted.
  EXPECT_GE(facts.result->centiseconds, 17900u);
  EXPECT_LE(facts.result->centiseconds, 18000u);
  const uint32_t passes = facts.result->passes;
  ASSERT_GT(passes, 1000u);
  ASSERT_EQ(facts.checkpoints.size(), passes / 50 + (passes % 50 != 0));
  EXPECT_EQ(facts.checkpoints.front().pass, 50u);
  EXPECT_EQ(facts.checkpoints.back().pass, passes);
}

TEST_F(recorded_runs, ARecordingChangedInOneEventDepartsAtTheCheckpointAfterIt) {
  const played_run run = play(base_, steering, 12'000 * ms);
  const std::vector<std::string> lines = lines_of(run.recording);
  // "N left down" moved one pass later.
  std::string moved;
  uint32_t event_pass = 0;
  for (const std::string& line : lines) {
    const std::size_t space = line.find(' ');
    if (event_pass == 0 && line.ends_with(" left down")) {
      event_pass = static_cast<uint32_t>(std::stoul(line.substr(0, space)));
      moved += std::to_string(event_pass + 1) + line.substr(space) + "\n";
    } else {
      moved += line + "\n";
    }
  }
  ASSERT_GT(event_pass, 0u) << run.recording;
  // Where the game's state first differs, as the traces show it.
  const std::vector<std::string> live = lines_of(run.trace);
  const std::vector<std::string> changed = lines_of(replay_trace(moved, data_.path()));
  std::size_t first_different = 0;
  while (first_different < live.size() && first_different < changed.size() &&
         live[first_different] == changed[first_different]) {
    ++first_different;
  }
  const uint32_t differs_at = static_cast<uint32_t>(first_different) + 1;  // passes count from 1
  // The key reached the game before pass event_pass; now it is not there.
  ASSERT_EQ(differs_at, event_pass);
  const uint32_t checkpoint_after = (differs_at + 49) / 50 * 50;

  const run_verdict verdict = verify_recording(moved, "moved.txt", data_.path());
  ASSERT_EQ(verdict.what, run_verdict::outcome::departs) << verdict_words(verdict);
  EXPECT_EQ(verdict.departs_at, checkpoint_after);
  EXPECT_EQ(verdict_words(verdict).rfind("departs " + std::to_string(checkpoint_after), 0), 0u);
}

TEST_F(recorded_runs, ARecordingWithoutCheckpointsReplaysAsBeforeUnverified) {
  const played_run run = play(base_, with(steering, {7'000 * ms, usb::escape, true}), 60'000 * ms);
  const std::string old = without_lines_starting(
      run.recording, {"# recording-format", "# torma-version", "# checkpoint", "# result"});
  ASSERT_EQ(old.find("checkpoint"), std::string::npos);
  EXPECT_EQ(replay_trace(old, data_.path()), run.trace);
  const run_verdict verdict = verify_recording(old, "old.txt", data_.path());
  ASSERT_EQ(verdict.what, run_verdict::outcome::unverified) << verdict_words(verdict);
  EXPECT_EQ(verdict.result->ending, run_ending::esc);
  EXPECT_EQ(verdict.result->passes, lines_of(run.trace).size());
}

TEST_F(recorded_runs, ARecordingThatCannotBeReadSaysWhy) {
  struct unreadable_case {
    const char* what;
    std::string text;
    std::string why;
  };
  const std::vector<unreadable_case> cases = {
      {"a checkpoint without its digest", "0 space down\n# checkpoint 50\n",
       "bad.txt:2: a checkpoint is written PASS DIGEST (8 hexadecimal digits)"},
      {"a result cut short", "0 space down\n# result esc worms 1\n", "bad.txt:2: a result is"},
      {"a later format", "# recording-format 3\n0 space down\n",
       "recording format 3 is newer than this torma reads (2)"},
      {"a bad event", "0 space sideways\n", "bad.txt:1: the action must be down or up"},
      {"keys that leave the title waiting", "# speed 1\n", "the script ran out"},
  };
  for (const unreadable_case& c : cases) {
    SCOPED_TRACE(c.what);
    const run_verdict verdict = verify_recording(c.text, "bad.txt", data_.path());
    EXPECT_EQ(verdict.what, run_verdict::outcome::unreadable);
    EXPECT_NE(verdict.why.find(c.why), std::string::npos) << verdict.why;
  }
}

// Verifies a recording in the middle of another game, as the page does
// while its own game waits.
class verifier_midway : public session_listener {
 public:
  verifier_midway(std::string recording, std::filesystem::path data)
      : recording_(std::move(recording)), data_(std::move(data)) {}
  void before_pass(uint32_t pass) override {
    if (pass == 20) verdict = verify_recording(recording_, "keys.txt", data_);
  }
  run_verdict verdict;

 private:
  std::string recording_;
  std::filesystem::path data_;
};

TEST_F(recorded_runs, AVerificationInTheMiddleOfAGameLeavesThatGameAsItWas) {
  const played_run run = play(base_, with(steering, {7'000 * ms, usb::escape, true}), 60'000 * ms);
  test_support::temp_directory work;
  const auto traced = [&](session_listener* listener) {
    options replay;
    replay.headless = true;
    replay.data_directory = data_.path();
    replay.script_file = work.write("keys.txt", {run.recording.begin(), run.recording.end()});
    replay.trace_file = work.path() / "replay.jsonl";
    const test_support::captured_output console, errors;
    EXPECT_EQ(run_game(replay, {console.file(), errors.file()}, listener, false), 0);
    return std::make_pair(read_file(*replay.trace_file), console.text());
  };
  verifier_midway midway(run.recording, data_.path());
  const auto disturbed = traced(&midway);
  EXPECT_EQ(midway.verdict.what, run_verdict::outcome::verified) << verdict_words(midway.verdict);
  EXPECT_EQ(disturbed, traced(nullptr));
  EXPECT_EQ(disturbed.first, run.trace);
}

// torma --verify as a person runs it: its lines, one a file in their order,
// and its status.
struct verify_output {
  int status;
  std::string lines;
};

verify_output torma_verify(const std::filesystem::path& data,
                           const std::vector<std::filesystem::path>& files) {
  const test_support::temp_directory streams;
  test_support::child_launch how;
  how.command = {TORMA_BINARY, "--data", data.string(), "--verify"};
  for (const auto& file : files) how.command.push_back(file.string());
  how.output = streams.file("lines");
  how.errors = streams.file("errors");
  const int status = test_support::exit_status(test_support::start_child(how));
  return {status, read_file(how.output)};
}

TEST_F(recorded_runs, TormaVerifyGivesALineAFileAndItsStatus) {
  test_support::temp_directory work;
  const played_run run = play(base_, with(steering, {9'000 * ms, usb::escape, true}), 60'000 * ms);
  const auto write = [&](const std::string& name, const std::string& text) {
    return work.write(name, {text.begin(), text.end()});
  };
  const auto good = write("good.txt", run.recording);
  // The first Left taken one pass later.
  std::string moved_text = run.recording;
  const std::size_t left = moved_text.find(" left down\n");
  const std::size_t line = moved_text.rfind('\n', left) + 1;
  const uint32_t pass = static_cast<uint32_t>(std::stoul(moved_text.substr(line, left - line)));
  moved_text.replace(line, left - line, std::to_string(pass + 1));
  const auto moved = write("moved.txt", moved_text);
  const auto old = write("old.txt", without_lines_starting(run.recording, {"# checkpoint"}));
  const auto bad = write("bad.txt", "0 space sideways\n");
  const std::string verified = good.string() + ": verified: Esc, ";

  const verify_output alone = torma_verify(data_.path(), {good});
  EXPECT_EQ(alone.status, 0);
  EXPECT_EQ(alone.lines.rfind(verified, 0), 0u) << alone.lines;

  const verify_output with_old = torma_verify(data_.path(), {good, old});
  EXPECT_EQ(with_old.status, 0) << with_old.lines;
  EXPECT_NE(with_old.lines.find(old.string() + ": unverified (no checkpoints): Esc, "),
            std::string::npos)
      << with_old.lines;

  const verify_output departing = torma_verify(data_.path(), {good, moved});
  EXPECT_EQ(departing.status, 1);
  EXPECT_NE(departing.lines.find(moved.string() +
                                 ": departs from the recording at the checkpoint of pass " +
                                 std::to_string((pass + 49) / 50 * 50) + " (recorded by torma "),
            std::string::npos)
      << departing.lines;

  const verify_output unreadable = torma_verify(data_.path(), {good, moved, bad});
  EXPECT_EQ(unreadable.status, 2);
  EXPECT_NE(unreadable.lines.find(bad.string() + ": cannot be read: "), std::string::npos)
      << unreadable.lines;

  // Many files at once, across the cores: a line each, in their order.
  std::vector<std::filesystem::path> many;
  std::string expected;
  for (int i = 0; i < 16; ++i) many.push_back(i % 4 == 3 ? moved : good);
  const verify_output all = torma_verify(data_.path(), many);
  EXPECT_EQ(all.status, 1);
  const std::vector<std::string> lines = lines_of(all.lines);
  ASSERT_EQ(lines.size(), many.size()) << all.lines;
  for (std::size_t i = 0; i < many.size(); ++i) {
    EXPECT_EQ(lines[i].rfind(many[i].string() + (i % 4 == 3 ? ": departs" : ": verified"), 0), 0u)
        << lines[i];
  }
}

}  // namespace
}  // namespace host::input
