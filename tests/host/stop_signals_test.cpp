// How many signals end torma: raised in this process, each is handled before
// `raise` returns, so the count is exact.
#include "host/run/stop_signals.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "host/output/output_file.h"
#include "host/settings/exit_status.h"
#include "temp_directory.h"

namespace {

TEST(stop_signals, TwoAsksAndAnyNumberOfBrokenPipesAreOneStop) {
  struct ask_case {
    int signal;
    int times;
    int status;
  };
  const ask_case cases[] = {{SIGINT, 2, host::exit_status::interrupted},
                            {SIGTERM, 2, host::exit_status::terminated},
                            {SIGHUP, 2, host::exit_status::hung_up},
                            {SIGPIPE, 10, host::exit_status::broken_pipe}};
  for (const auto& c : cases) {
    std::signal(c.signal, SIG_DFL);  // not as a nohup'ed test run left them
    host::stop_signals signals;
    signals.catch_signals();
    for (int n = 0; n < c.times; ++n) std::raise(c.signal);
    EXPECT_EQ(signals.caught(), c.signal);
    EXPECT_EQ(signals.exit_status(), c.status);
  }
}

// The third ask ends the process at once, by the signal, and the temporary
// file of an output in the making goes with it; the earlier file stays.
TEST(stop_signals, AThirdAskEndsTormaAndRemovesItsTemporaryFiles) {
  test_support::temp_directory work;
  const auto file = work.write("trace.jsonl", {'o', 'l', 'd'});
  const pid_t child = fork();
  if (child == 0) {
    host::stop_signals signals;
    signals.catch_signals();
    host::output_file out(file, "trace");
    out.write("new");
    for (int n = 0; n < 3; ++n) std::raise(SIGTERM);
    _exit(0);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(work.path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"trace.jsonl"});
  EXPECT_EQ(work.read("trace.jsonl"), (std::vector<uint8_t>{'o', 'l', 'd'}));
}

}  // namespace
