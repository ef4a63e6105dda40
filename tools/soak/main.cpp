// torma-soak: plays many games headless, with random keys and with an
// autopilot that hunts the prey, and checks every trace line and report.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "soak_run.h"

namespace {

// Totals over the runs that passed their checks. Each run adds to at most one of the three
// endings, while caught is counted beside them, so a run can raise both.
struct coverage {
  uint64_t runs = 0;
  uint64_t passes = 0;
  uint64_t by_escape = 0;
  uint64_t by_time = 0;
  uint64_t all_eaten = 0;
  uint64_t caught = 0;
  uint64_t worms = 0;
  uint64_t raks = 0;

  void add(const soak::run_result& run) {
    ++runs;
    passes += run.passes;
    switch (run.how_it_ended) {
      case soak::ending::escape:
        ++by_escape;
        break;
      case soak::ending::time_limit:
        ++by_time;
        break;
      case soak::ending::everything_eaten:
        ++all_eaten;
        break;
    }
    caught += run.caught_in_net ? 1 : 0;
    worms += static_cast<uint64_t>(run.worms_eaten);
    raks += static_cast<uint64_t>(run.raks_eaten);
  }
  // Asks for all three endings and at least one net. The worms, raks and passes are only reported
  // and have no say here.
  bool complete() const { return by_escape > 0 && by_time > 0 && all_eaten > 0 && caught > 0; }
  void print() const {
    // The casts match %llu on platforms where uint64_t is unsigned long rather than unsigned long
    // long.
    std::printf(
        "soak: %llu runs, %llu passes\n"
        "  endings: %llu by Esc, %llu at the time limit, %llu with everything eaten\n"
        "  caught in a net in %llu runs; eaten: %llu worms, %llu raks\n",
        static_cast<unsigned long long>(runs), static_cast<unsigned long long>(passes),
        static_cast<unsigned long long>(by_escape), static_cast<unsigned long long>(by_time),
        static_cast<unsigned long long>(all_eaten), static_cast<unsigned long long>(caught),
        static_cast<unsigned long long>(worms), static_cast<unsigned long long>(raks));
  }
};

// A folder of our own for the runs' files, removed at the end.
class work_folder {
 public:
  work_folder() {
    std::random_device entropy;
    for (;;) {
      path_ = std::filesystem::temp_directory_path() / ("torma-soak-" + std::to_string(entropy()));
      // create_directory returns false if the name is already a directory, so the loop draws
      // another number and never shares a folder that was there before. Other failures throw.
      if (std::filesystem::create_directory(path_)) return;
    }
  }
  ~work_folder() {
    std::error_code ignored;
    // The overload with an error code reports a failed removal there instead of throwing, as an
    // exception leaving a destructor would end the program.
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Plays torma headless many times and checks every pass of every run", "torma-soak"};
  uint64_t passes = 100'000;
  uint64_t seed = 1;
  std::string data = TORMA_SOAK_DATA;
  std::string failure_script = "soak-failure.txt";
  bool want_every_ending = false;
  bool each_run = false;
  app.add_option("--passes", passes, "Play runs until this many passes have been played");
  app.add_option("--seed", seed, "Seed of the first run (each run's seed is one more)");
  app.add_option("--data", data, "Directory holding the data files")->check(CLI::ExistingDirectory);
  app.add_option("--failure-script", failure_script,
                 "Where to write the keys of a run that failed, as a torma script");
  app.add_flag("--expect-every-ending", want_every_ending,
               "Fail unless Esc, the time limit, eating everything and a net were all reached");
  app.add_flag("--each-run", each_run, "Print a line for every run");
  // On a bad option or --help this macro returns from main, before the work folder below is made.
  CLI11_PARSE(app, argc, argv);

  const work_folder work;
  coverage covered;
  // The limit counts passes, not runs. A run is never cut short for it, so the total may go past
  // the limit: with 90 of 100 passes played, a run of 30 ends the loop at 120. A limit of 0 plays
  // nothing.
  for (uint64_t run_seed = seed; covered.passes < passes; ++run_seed) {
    const soak::run_plan plan = soak::plan_for(run_seed);
    const soak::run_result result = soak::play(plan, data, work.path());
    if (result.fault) {
      // The stream is a temporary that closes at the end of this statement, so the script is
      // written out before the message names it.
      std::ofstream(failure_script, std::ios::binary) << result.script;
      std::fprintf(stderr,
                   "torma-soak: run with seed %llu (%s) failed: %s\n"
                   "  its keys are in %s; replay with: torma --headless --data %s --script %s "
                   "--trace trace.jsonl\n",
                   static_cast<unsigned long long>(run_seed), soak::player_name(plan.who),
                   result.fault->c_str(), failure_script.c_str(), data.c_str(),
                   failure_script.c_str());
      // The failed run is not in these totals, since add() comes only after the fault check.
      // Returning from main still removes the work folder.
      covered.print();
      return 1;
    }
    covered.add(result);
    if (each_run) {
      // Indexed by the numeric value of soak::ending, so the names must stand in the order of its
      // enumerators. The switch in coverage::add names its cases and does not depend on that
      // order.
      static constexpr const char* endings[] = {"Esc", "everything eaten", "time limit"};
      std::printf("seed %llu, %s: %u passes, %s, %d worms, %d raks%s\n",
                  static_cast<unsigned long long>(run_seed), soak::player_name(plan.who),
                  result.passes, endings[static_cast<int>(result.how_it_ended)], result.worms_eaten,
                  result.raks_eaten, result.caught_in_net ? ", net" : "");
    }
  }
  covered.print();
  // Too few passes can miss an ending although every run was good, so this counts as a failure
  // only when the flag asks for it.
  if (want_every_ending && !covered.complete()) {
    std::fputs("torma-soak: not every ending was reached\n", stderr);
    return 1;
  }
  return 0;
}
