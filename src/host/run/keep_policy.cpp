#include "host/run/keep_policy.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace host {

namespace {

int ending_rank(run_ending ending) {
  switch (ending) {
    case run_ending::all_eaten:
      return 2;
    case run_ending::time:
      return 1;
    default:
      return 0;
  }
}

bool earlier(const kept_run& a, const kept_run& b) {
  return std::tie(a.when, a.name) < std::tie(b.when, b.name);
}

}  // namespace

bool better_result(const run_result& a, const run_result& b) {
  const auto rank = [](const run_result& r) {
    return std::make_tuple(ending_rank(r.ending), r.worms + r.raks, r.worms,
                           -static_cast<int64_t>(r.centiseconds));
  };
  return rank(a) > rank(b);
}

std::vector<bool> runs_to_keep(const std::vector<kept_run>& runs, keep_limits limits) {
  std::vector<std::size_t> order(runs.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::vector<bool> keep(runs.size(), false);
  // The newest first.
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return earlier(runs[b], runs[a]); });
  for (std::size_t i = 0; i < order.size() && i < limits.recent; ++i) keep[order[i]] = true;
  // The best first; of equals, the one played first.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (better_result(runs[a].result, runs[b].result)) return true;
    if (better_result(runs[b].result, runs[a].result)) return false;
    return earlier(runs[a], runs[b]);
  });
  for (std::size_t i = 0; i < order.size() && i < limits.best; ++i) keep[order[i]] = true;
  return keep;
}

}  // namespace host
