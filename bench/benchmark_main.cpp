// The benchmarks, and the figure they are run for: how many times the cost
// of the same pixel stores made straight into plain arrays a pass through the
// modelled PC costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// The console report, keeping each benchmark's time per iteration, one for
// each repetition.
class ratio_reporter : public benchmark::ConsoleReporter {
 public:
  ratio_reporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
      }
    }
  }
  // The ratio of the two benchmarks' times, repetition by repetition (with
  // --benchmark_enable_random_interleaving the two run in turn, so that a
  // pair sees the machine as it was then): minimum, median and maximum.
  void print_ratio(const std::string& measured, const std::string& floor) const {
    const auto m = times_.find(measured);
    const auto f = times_.find(floor);
    if (m == times_.end() || f == times_.end()) return;
    std::vector<double> ratios;
    for (std::size_t i = 0; i < m->second.size() && i < f->second.size(); ++i) {
      if (f->second[i] > 0) ratios.push_back(m->second[i] / f->second[i]);
    }
    if (ratios.empty()) return;
    std::sort(ratios.begin(), ratios.end());
    if (ratios.size() == 1) {
      std::printf("%s / %s: %.2f\n", measured.c_str(), floor.c_str(), ratios.front());
      return;
    }
    const std::size_t n = ratios.size();
    const double median = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
    std::printf("%s / %s: %.2f min, %.2f median, %.2f max of %zu pairs\n", measured.c_str(),
                floor.c_str(), ratios.front(), median, ratios.back(), n);
  }

 private:
  std::map<std::string, std::vector<double>> times_;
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
