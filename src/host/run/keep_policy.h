// Which of the runs a player has are kept: the most recent ones and the best
// ones, so that a best run is never dropped for newer ones, and the list
// stays bounded. A pure function of the list, for the native store of runs
// and the page's alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/script/recording_format.h"

namespace host {

struct kept_run {
  std::string name;
  int64_t when = 0;  // when it was played, seconds since 1970
  run_result result;
};

struct keep_limits {
  std::size_t recent = 20;  // the newest this many
  std::size_t best = 10;    // and the best this many
};

// Whether run `a` is better than `b`: by the ending (all eaten, then the
// time up, then any other), then by worms and raks eaten together, then by
// worms, then by the shorter time.
bool better_result(const run_result& a, const run_result& b);

// For each run of `runs` (in any order), whether it is kept: one of the
// `recent` newest (by `when`, then name) or of the `best` best (ties: the
// earlier played first). At most recent + best are kept.
std::vector<bool> runs_to_keep(const std::vector<kept_run>& runs, keep_limits limits = {});

}  // namespace host
