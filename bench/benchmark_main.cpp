// The benchmarks, and the figure they are run for: how many times the cost
// of the same pixel stores made straight into plain arrays a pass through the
// modelled PC costs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// The console report, keeping each benchmark's time per iteration.
class ratio_reporter : public benchmark::ConsoleReporter {
 public:
  ratio_reporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        times_[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
  }
  void print_ratio(const std::string& measured, const std::string& floor) const {
    const auto m = times_.find(measured);
    const auto f = times_.find(floor);
    if (m == times_.end() || f == times_.end() || f->second <= 0) return;
    std::printf("%s / %s: %.2f\n", measured.c_str(), floor.c_str(), m->second / f->second);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  // Another output format than the console's is left to the library, alone.
  bool console = true;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.starts_with("--benchmark_format=") && argument != "--benchmark_format=console") {
      console = false;
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!console) {
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
  }
  ratio_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratio("BM_WholePass", "BM_RawStores");
  benchmark::Shutdown();
  return 0;
}
