// torma started as a user starts it, where writing fails or a signal comes:
// it says what went wrong, exits with the status for it, and leaves no
// half-written file behind.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "launch.h"
#include "read_file.h"
#include "temp_directory.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::temp_directory;

using launch_support::launch;
using test_support::names_in;
using launch_support::start;
using launch_support::status_of;

class launcher : public ::testing::Test {
 protected:
  launcher() {
    test_support::write_fixture_data(data_);
    const std::string keys = "0 space down\n1 up down\n300 esc down\n";
    script_ = logs_.write("keys.txt", {keys.begin(), keys.end()});
  }
  // Data files of the test's own: what the machine has installed, in the
  // places torma searches, does not change a run.
  std::vector<std::string> play(std::vector<std::string> more) {
    std::vector<std::string> arguments = {"--headless", "--script", script_.string(), "--data",
                                          data_.path().string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
  }

  temp_directory data_;
  temp_directory logs_;
  temp_directory out_;
  std::filesystem::path script_;
};

TEST_F(launcher, AWriteThatFailsIsReportedAndLeavesNoFile) {
  struct failure_case {
    const char* what;
    launch how;
    std::string message;
  };
  // A full device of the test's own, never the machine's /dev/full.
  const auto full = test_support::own_device_node(1, 7);
  const std::string trace = (out_.path() / "trace.jsonl").string();
  std::vector<failure_case> cases = {
      {"trace on a full disk",
       {play({"--trace", trace}), {}, 20000},
       "torma: cannot write trace \"" + trace + "\": File too large\n"},
      {"capture on a full disk",
       {play({"--capture", "2", "--capture-dir", out_.path().string()}), {}, 300},
       "torma: cannot write \"" + (out_.path() / "pass-00002.png").string() +
           "\": File too large\n"},
  };
  if (full) {
    cases.push_back(
        {"trace to a full device",
         {play({"--trace", full->string()})},
         "torma: cannot write trace \"" + full->string() + "\": No space left on device\n"});
    cases.push_back({"output to a full device",
                     {play({}), *full},
                     "torma: cannot write the game's output: No space left on device\n"});
    cases.push_back({"help to a full device",
                     {{"--help"}, *full},
                     "torma: cannot write to standard output: No space left on device\n"});
  }
  for (const auto& c : cases) {
    const auto errors = logs_.path() / "errors.txt";
    EXPECT_EQ(status_of(start(c.how, errors)), 2) << c.what;
    EXPECT_EQ(read_file(errors), c.message) << c.what;
    EXPECT_EQ(names_in(out_.path()), std::vector<std::string>{}) << c.what;
  }
  if (full) {
    struct ::stat status {};
    ASSERT_EQ(::stat(full->c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode)) << "the full device is still a device";
  } else {
    GTEST_SKIP() << "cannot make device nodes: the full device's cases were left out";
  }
}

TEST_F(launcher, AFailedTraceLeavesTheOldOneAsItWas) {
  const std::string trace = out_.write("trace.jsonl", {'o', 'l', 'd'}).string();
  const auto errors = logs_.path() / "errors.txt";
  EXPECT_EQ(status_of(start({play({"--trace", trace}), {}, 20000}, errors)), 2);
  EXPECT_EQ(read_file(trace), "old");
  EXPECT_EQ(names_in(out_.path()), std::vector<std::string>{"trace.jsonl"});
  // Written in full, it takes the old one's place.
  EXPECT_EQ(status_of(start({play({"--trace", trace})}, errors)), 0) << read_file(errors);
  EXPECT_EQ(read_file(trace).substr(0, 10), "{\"pass\":1,");
  EXPECT_EQ(names_in(out_.path()), std::vector<std::string>{"trace.jsonl"});
  // Through a symbolic link, the file it names is replaced and the link kept.
  const auto link = out_.path() / "link.jsonl";
  std::filesystem::create_symlink(trace, link);
  out_.write("trace.jsonl", {'o', 'l', 'd'});
  EXPECT_EQ(status_of(start({play({"--trace", link.string()})}, errors)), 0) << read_file(errors);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(read_file(trace).substr(0, 10), "{\"pass\":1,");
  EXPECT_EQ(names_in(out_.path()), (std::vector<std::string>{"link.jsonl", "trace.jsonl"}));
}

// Each stop signal, once or twice (a group kill, `timeout`, Ctrl+C pressed
// again): the run ends after its pass, its outputs are kept whole, and torma
// says so once, with the status a shell expects.
TEST_F(launcher, ASignalEndsTheRunAfterItsPassAndKeepsItsOutputs) {
  struct signal_case {
    int signal;
    int status;
    const char* message;
  };
  const signal_case cases[] = {
      {SIGINT, 130, "torma: interrupted; the game stopped\n"},
      {SIGTERM, 143, "torma: terminated; the game stopped\n"},
      {SIGHUP, 129, "torma: hung up; the game stopped\n"},
      {SIGPIPE, 141, "torma: the output's reader went away; the game stopped\n"}};
  // A machine so fast that its 180 seconds would take hours to play.
  for (const char* title : {"0 wait 80000\n", "0 space down\n"}) {
    const std::string keys = title;
    const auto script = logs_.write("endless.txt", {keys.begin(), keys.end()});
    for (const auto& c : cases) {
      // SIGPIPE comes again with every write to the pipe: any number of
      // them is one ask.
      const std::vector<int> counts =
          c.signal == SIGPIPE ? std::vector<int>{1, 2, 3, 4} : std::vector<int>{1, 2};
      for (const int times : counts) {
        SCOPED_TRACE(std::string(title) + c.message + std::to_string(times));
        const auto trace = out_.path() / "trace.jsonl";
        const auto gif = out_.path() / "run.gif";
        const auto errors = logs_.path() / "errors.txt";
        int output[2];
        ASSERT_EQ(pipe(output), 0);
        const pid_t child =
            start({{"--headless", "--script", script.string(), "--data", data_.path().string(),
                    "--speed", "1000", "--trace", trace.string(), "--gif", gif.string(),
                    "--capture", "1,2,3", "--capture-dir", out_.path().string()}},
                  errors, output[1]);
        close(output[1]);
        // The game has started once its start-up lines are out.
        std::string shown;
        char buffer[256];
        while (shown.find("Xmode") == std::string::npos) {
          const ssize_t got = read(output[0], buffer, sizeof buffer);
          ASSERT_GT(got, 0) << shown;
          shown.append(buffer, static_cast<std::size_t>(got));
        }
        for (int n = 0; n < times; ++n) kill(child, c.signal);
        for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) > 0;) {
          shown.append(buffer, static_cast<std::size_t>(got));
        }
        close(output[0]);
        EXPECT_EQ(status_of(child), c.status);
        EXPECT_EQ(read_file(errors), c.message);
        EXPECT_EQ(shown.find("Все!"), std::string::npos) << "no report after a signal";
        // Every pass traced is whole, the replay is there, and no
        // temporary file stays.
        const std::string lines = read_file(trace);
        EXPECT_TRUE(lines.empty() || lines.back() == '\n');
        if (std::filesystem::exists(gif)) {
          const std::string replay = read_file(gif);
          EXPECT_EQ(replay.substr(0, 6), "GIF89a");
          EXPECT_EQ(replay.back(), ';') << "a replay ends with its trailer";
        }
        for (const std::string& name : names_in(out_.path())) {
          EXPECT_NE(name[0], '.') << name;
        }
        std::filesystem::remove_all(out_.path());
        std::filesystem::create_directory(out_.path());
      }
    }
  }
}

TEST_F(launcher, ASignalWhileTheScriptIsStillComingEndsTorma) {
  // A pipe that holds the script back: the game has not begun, so there is
  // no pass to finish and nothing to say.
  const auto pipe_file = logs_.path() / "keys.fifo";
  ASSERT_EQ(mkfifo(pipe_file.c_str(), 0600), 0);
  const int held_open = open(pipe_file.c_str(), O_RDWR);
  ASSERT_GE(held_open, 0);
  const auto errors = logs_.path() / "errors.txt";
  const auto output = logs_.path() / "output.txt";
  launch how{{"--headless", "--script", pipe_file.string()}};
  how.standard_output = output.string();
  const pid_t child = start(how, errors);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  kill(child, SIGTERM);
  int raw = 0;
  pid_t ended = 0;
  for (int i = 0; i < 50 && (ended = waitpid(child, &raw, WNOHANG)) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (ended == 0) {
    kill(child, SIGKILL);
    waitpid(child, &raw, 0);
  }
  close(held_open);
  EXPECT_NE(ended, 0) << "torma went on waiting for its script after the signal";
  EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == SIGTERM);
  EXPECT_EQ(read_file(errors), "");
  EXPECT_EQ(read_file(output), "");
}

// A name of 100 KB in any option, or a script reached by a path of some
// thousands of bytes: each message is one short line, the name cut with a
// mark.
TEST_F(launcher, ALongNameInAMessageIsCutShort) {
  const std::string huge(100000, 'n');
  std::string long_path;
  for (int i = 0; i < 1500; ++i) long_path += "./";
  const std::string bad = "0 bogus down\n";
  const fs::path bad_script = logs_.write("bad.txt", {bad.begin(), bad.end()});
  struct name_case {
    std::vector<std::string> arguments;
    int status;
    std::string begins;  // the message's start, before the name
  };
  const std::string cut = "\"" + std::string(60, 'n') + "\"...";
  const name_case cases[] = {
      {{"--headless", "--script", huge}, 2, "torma: cannot read script " + cut + ": "},
      {play({"--gif", huge}), 2, "torma: cannot write GIF " + cut + ": "},
      {play({"--trace", huge}), 2, "torma: cannot write trace " + cut + ": "},
      {play({"--capture", "1", "--capture-dir", huge}), 2,
       "torma: " + cut + ": cannot make the folder: "},
      {play({"--record", huge}), 2, "torma: --record records the keys"},
      {{"--headless", "--script", script_.string(), "--data", huge},
       2,
       "torma: --data: cannot use " + cut + ": "},
      {{"--headless", "--data", data_.path().string(), "--script",
        (logs_.path() / long_path / "bad.txt").string()},
       2,
       "torma: " + logs_.path().string() + "/" +
           long_path.substr(0, 58 - logs_.path().string().size())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.begins.substr(0, 40));
    const fs::path errors = logs_.path() / "errors.txt";
    EXPECT_EQ(status_of(start({c.arguments}, errors)), c.status);
    const std::string said = read_file(errors);
    const std::string first_line = said.substr(0, said.find('\n'));
    EXPECT_EQ(first_line.substr(0, c.begins.size()), c.begins) << first_line.substr(0, 300);
    EXPECT_LT(first_line.size(), 240u) << first_line.substr(0, 300);
  }
}

}  // namespace

namespace {

// A headless run with no script could only stop at the title: it is
// refused with one line before the game's start-up lines, with or without
// data files to be found.
TEST_F(launcher, AHeadlessRunWithoutAScriptIsRefusedBeforeTheGameStarts) {
  const std::vector<std::vector<std::string>> cases = {
      {"--headless", "--no-config"},
      {"--headless", "--no-config", "--data", data_.path().string(), "--trace",
       (out_.path() / "trace.jsonl").string()},
  };
  for (const auto& arguments : cases) {
    SCOPED_TRACE(arguments.size());
    const auto errors = logs_.path() / "errors.txt";
    const auto output = logs_.path() / "output.txt";
    const int status = status_of(start({arguments, output.string()}, errors));
    EXPECT_EQ(status, 2);
    EXPECT_EQ(read_file(errors),
              "torma: no keys to play: a headless run takes them from --script FILE, and the game "
              "waits for a key at the title\n");
    EXPECT_EQ(read_file(output), "");
    EXPECT_TRUE(names_in(out_.path()).empty());
  }
}

}  // namespace
