// What torma's outputs do to the names they are given, as a user runs it:
// a device, a FIFO or a link is never replaced, two runs on one GIF leave a
// whole one, a failed run leaves every earlier output as it was, and two
// outputs on one file are refused before anything is written.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "launch.h"
#include "read_file.h"
#include "small_disk.h"
#include "temp_directory.h"

namespace {

namespace fs = std::filesystem;
using test_support::names_in;
using launch_support::start;
using launch_support::status_of;
using test_support::read_file;
using test_support::temp_directory;

class launcher_outputs : public ::testing::Test {
 protected:
  launcher_outputs() {
    test_support::write_fixture_data(data_);
    const std::string keys = "0 space down\n1 up down\n40 esc down\n";
    script_ = logs_.write("keys.txt", {keys.begin(), keys.end()});
  }
  std::vector<std::string> play(std::vector<std::string> more) const {
    std::vector<std::string> arguments = {"--headless", "--script", script_.string(), "--data",
                                          data_.path().string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
  }
  int run(std::vector<std::string> more, long largest_file = -1) const {
    return status_of(start({play(std::move(more)), {}, largest_file}, errors()));
  }
  fs::path errors() const { return logs_.path() / "errors.txt"; }
  std::string said() const { return read_file(errors()); }
  // The trace, replay and capture of a run that went well, as references.
  void make_references() {
    ASSERT_EQ(run({"--trace", (logs_.path() / "trace.jsonl").string(), "--gif",
                   (logs_.path() / "run.gif").string(), "--capture", "5", "--capture-dir",
                   logs_.path().string()}),
              0)
        << said();
    trace_ = read_file(logs_.path() / "trace.jsonl");
    gif_ = read_file(logs_.path() / "run.gif");
    capture_ = read_file(logs_.path() / "pass-00005.png");
  }

  temp_directory data_, logs_, out_;
  fs::path script_;
  std::string trace_, gif_, capture_;
};

// Each output, given a name that is not a plain file: the name keeps its
// kind and what it leads to gets the bytes a plain file would.
TEST_F(launcher_outputs, ANameThatIsNotAPlainFileKeepsItsKind) {
  make_references();
  const fs::path node = out_.file("node");
  if (!test_support::make_device_node(node, 1, 3)) GTEST_SKIP() << "cannot make device nodes";
  struct output_case {
    const char* option;
    const std::string* reference;
  };
  const output_case outputs[] = {{"--trace", &trace_}, {"--gif", &gif_}};
  for (const auto& output : outputs) {
    SCOPED_TRACE(output.option);
    // A device node: written, still a device.
    ASSERT_EQ(run({output.option, node.string()}), 0) << said();
    struct ::stat status {};
    ASSERT_EQ(::lstat(node.c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    // A FIFO: its reader gets the bytes, and it stays a FIFO.
    const fs::path fifo = out_.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string heard;
    std::thread reader([&] { heard = read_file(fifo); });
    EXPECT_EQ(run({output.option, fifo.string()}), 0) << said();
    reader.join();
    EXPECT_TRUE(heard == *output.reference);
    ASSERT_EQ(::lstat(fifo.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    // A link, and a dangling one: what it names is written, the link kept.
    const fs::path target = out_.file("target"), link = out_.file("link");
    out_.write("target", {'o', 'l', 'd'});
    fs::create_symlink("target", link);
    fs::create_symlink("made", out_.file("dangling"));
    // The names an earlier writer used for its temporary file, here links
    // to a file that must not change.
    out_.write("victim", {'k', 'e', 'e', 'p'});
    fs::create_symlink("victim", out_.file("link.partial"));
    fs::create_symlink("victim", out_.file(".made.part"));
    EXPECT_EQ(run({output.option, link.string()}), 0) << said();
    EXPECT_EQ(run({output.option, out_.file("dangling").string()}), 0) << said();
    EXPECT_TRUE(read_file(target) == *output.reference);
    EXPECT_TRUE(read_file(out_.file("made")) == *output.reference);
    EXPECT_TRUE(fs::is_symlink(link) && fs::is_symlink(out_.file("dangling")));
    EXPECT_EQ(read_file(out_.file("victim")), "keep");
    EXPECT_EQ(names_in(out_.path()),
              (std::vector<std::string>{".made.part", "dangling", "fifo", "link", "link.partial",
                                        "made", "node", "target", "victim"}));
    for (const auto& name :
         {"fifo", "link", "dangling", "made", "target", "victim", "link.partial", ".made.part"}) {
      fs::remove(out_.file(name));
    }
  }
}

TEST_F(launcher_outputs, TwoRunsWritingOneGifLeaveAWholeOne) {
  make_references();
  const fs::path gif = out_.file("shared.gif");
  const auto arguments = play({"--gif", gif.string()});
  const pid_t first = start({arguments}, logs_.path() / "first.txt");
  const pid_t second = start({arguments}, logs_.path() / "second.txt");
  EXPECT_EQ(status_of(first), 0) << read_file(logs_.path() / "first.txt");
  EXPECT_EQ(status_of(second), 0) << read_file(logs_.path() / "second.txt");
  EXPECT_TRUE(read_file(gif) == gif_);
  EXPECT_EQ(names_in(out_.path()), std::vector<std::string>{"shared.gif"});
}

// A run that fails, however it fails, leaves the outputs of an earlier one
// that went well, byte for byte, and no file of its own.
TEST_F(launcher_outputs, AFailedRunLeavesEarlierOutputsAsTheyWere) {
  const std::vector<std::string> outputs = {"--trace",       out_.file("trace.jsonl").string(),
                                            "--gif",         out_.file("run.gif").string(),
                                            "--capture",     "5,end",
                                            "--capture-dir", out_.path().string()};
  ASSERT_EQ(run(outputs), 0) << said();
  const auto before = names_in(out_.path());
  std::vector<std::string> kept;
  for (const auto& name : before) kept.push_back(read_file(out_.file(name)));

  temp_directory lacking;
  test_support::write_fixture_data(lacking);
  fs::remove(lacking.file("rak.pic"));
  const std::string stall = "0 wait 1\n";
  const fs::path stalled = logs_.write("stall.txt", {stall.begin(), stall.end()});
  struct failure_case {
    const char* what;
    std::vector<std::string> arguments;
    int status;
  };
  std::vector<std::string> missing_data = {"--headless", "--script", script_.string(), "--data",
                                           lacking.path().string()};
  std::vector<std::string> script_runs_out = {"--headless", "--script", stalled.string(), "--data",
                                              data_.path().string()};
  missing_data.insert(missing_data.end(), outputs.begin(), outputs.end());
  script_runs_out.insert(script_runs_out.end(), outputs.begin(), outputs.end());
  const failure_case cases[] = {{"a data file missing", missing_data, 1},
                                {"the script runs out at the title", script_runs_out, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(status_of(start({c.arguments}, errors())), c.status) << c.what << said();
    EXPECT_EQ(names_in(out_.path()), before) << c.what;
    for (std::size_t i = 0; i < before.size(); ++i) {
      EXPECT_TRUE(read_file(out_.file(before[i])) == kept[i]) << c.what << before[i];
    }
  }
}

// On a disk that fills: each writer says why, and the earlier file stays.
TEST_F(launcher_outputs, AFullDiskLeavesTheEarlierFileAndSaysWhy) {
  test_support::small_disk disk(24 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  struct writer_case {
    std::vector<std::string> options;
    std::string file;  // on the disk
    std::string what;  // in the message
  };
  const writer_case cases[] = {
      {{"--trace", (disk.path() / "trace.jsonl").string()}, "trace.jsonl", "trace "},
      {{"--gif", (disk.path() / "run.gif").string()}, "run.gif", "GIF "},
      {{"--capture", "1,2,3,4,5,6,7,8,9,10,11,12", "--capture-dir", disk.path().string()},
       "pass-00001.png",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path file = disk.path() / c.file;
    {
      std::FILE* old = std::fopen(file.c_str(), "wb");
      ASSERT_NE(old, nullptr);
      std::fputs("old", old);
      std::fclose(old);
    }
    EXPECT_EQ(run(c.options), 2);
    const std::string message = said();
    EXPECT_EQ(message.substr(0, 20 + c.what.size()), "torma: cannot write " + c.what) << message;
    EXPECT_NE(message.find("\": No space left on device\n"), std::string::npos) << message;
    EXPECT_EQ(read_file(file), "old");
    EXPECT_EQ(names_in(disk.path()), std::vector<std::string>{c.file});
    fs::remove(file);
  }
}

// `torma ... | head -n 2`: the reader goes (here before torma writes at
// all, so that its first line meets it gone); the run stops as for SIGPIPE,
// its outputs kept, with one message.
TEST_F(launcher_outputs, AReaderThatGoesAwayStopsTheRunAndKeepsItsOutputs) {
  out_.write("trace.jsonl", {'o', 'l', 'd'});
  int output[2];
  ASSERT_EQ(pipe(output), 0);
  close(output[0]);
  const pid_t child =
      start({play({"--trace", out_.file("trace.jsonl").string()})}, errors(), output[1]);
  close(output[1]);
  EXPECT_EQ(status_of(child), 141);
  EXPECT_EQ(said(), "torma: the output's reader went away; the game stopped\n");
  EXPECT_EQ(names_in(out_.path()), std::vector<std::string>{"trace.jsonl"});
  EXPECT_EQ(read_file(out_.file("trace.jsonl")), "") << "the trace of no pass, committed";
}

TEST_F(launcher_outputs, TwoOutputsOnOneFileAreRefusedBeforeTheRun) {
  const std::string trace = out_.file("x").string();
  const std::string data_file = data_.file("rak.pic").string();
  const std::string data_before = read_file(data_file);
  struct overlap_case {
    std::vector<std::string> options;
    std::string message;
  };
  const overlap_case cases[] = {
      {{"--gif", trace, "--trace", trace},
       "torma: --gif \"" + trace + "\" and --trace \"" + trace +
           "\" are the same file; one output would overwrite the other\n"},
      {{"--trace", out_.file("end.png").string(), "--capture", "end", "--capture-dir",
        out_.path().string()},
       "torma: --capture end \"" + out_.file("end.png").string() + "\" and --trace \"" +
           out_.file("end.png").string() +
           "\" are the same file; one output would overwrite the other\n"},
      {{"--trace", data_file},
       "torma: --trace \"" + data_file + "\" and the data file \"" + data_file +
           "\" are the same file; writing it would overwrite the data file\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.options), 2);
    EXPECT_EQ(said(), c.message);
    EXPECT_EQ(names_in(out_.path()), std::vector<std::string>{});
  }
  EXPECT_EQ(read_file(data_file), data_before);
  // The configuration file the settings come from is an input too.
  const std::string config = logs_.write("torma.conf", {}).string();
  EXPECT_EQ(run({"--config", config, "--gif", config}), 2);
  EXPECT_EQ(said(), "torma: --gif \"" + config + "\" and the input \"" + config +
                        "\" are the same file; writing it would overwrite the input\n");
  EXPECT_EQ(read_file(config), "");
}

// Waits until torma is blocked opening a FIFO that has no reader (as the
// kernel names that wait); false if it never is, or ends first.
bool blocked_on_fifo(pid_t child) {
  const fs::path process = "/proc/" + std::to_string(child);
  for (int tries = 0; tries < 3000; ++tries) {
    try {
      if (read_file(process / "wchan") == "wait_for_partner") return true;
      const std::string stat = read_file(process / "stat");
      if (stat.find(") Z ") != std::string::npos) return false;
    } catch (const std::runtime_error&) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Its exit status, or -1 if it is still running after a minute (then
// killed): generous on a loaded machine, but a bound all the same.
int status_within_a_minute(pid_t child) {
  for (int tries = 0; tries < 6000; ++tries) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(child, SIGKILL);
  status_of(child);
  return -1;
}

// An output that is a FIFO without a reader blocks its open before play:
// each signal the run handles ends that wait at once, with its status and
// one message, and nothing is written (the earlier trace stays).
TEST_F(launcher_outputs, ASignalEndsARunBlockedOpeningAFifo) {
  const fs::path fifo = out_.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  out_.write("trace.jsonl", {'o', 'l', 'd'});
  struct signal_case {
    int signal;
    int status;
    const char* message;
  };
  const signal_case signals[] = {
      {SIGINT, 130, "torma: interrupted; the game stopped\n"},
      {SIGTERM, 143, "torma: terminated; the game stopped\n"},
      {SIGHUP, 129, "torma: hung up; the game stopped\n"},
      {SIGPIPE, 141, "torma: the output's reader went away; the game stopped\n"},
  };
  const std::vector<std::string> blocked_outputs[] = {
      {"--trace", fifo.string()},
      {"--trace", out_.file("trace.jsonl").string(), "--gif", fifo.string()},
  };
  for (const auto& outputs : blocked_outputs) {
    for (const auto& c : signals) {
      SCOPED_TRACE(outputs.back() + " " + std::to_string(c.signal));
      const pid_t child = start({play(outputs)}, errors());
      const bool blocked = blocked_on_fifo(child);
      EXPECT_TRUE(blocked);
      ::kill(child, blocked ? c.signal : SIGKILL);
      EXPECT_EQ(status_within_a_minute(child), c.status);
      EXPECT_EQ(said(), c.message);
      EXPECT_EQ(names_in(out_.path()), (std::vector<std::string>{"fifo", "trace.jsonl"}));
      EXPECT_EQ(read_file(out_.file("trace.jsonl")), "old");
    }
  }
}

}  // namespace
