// Which runs are kept: the newest and the best, bounded; the best survives
// any number of later games.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/run/keep_policy.h"

namespace host {
namespace {

run_result result(run_ending ending, int worms, int raks, uint32_t centiseconds) {
  return {ending, worms, raks, false, 1000, centiseconds};
}

TEST(keep_policy, BetterRunsByEndingThenEatenThenTime) {
  struct order_case {
    const char* what;
    run_result better, worse;
  };
  const std::vector<order_case> cases = {
      {"all eaten over the time up", result(run_ending::all_eaten, 5, 20, 17000),
       result(run_ending::time, 5, 19, 17990)},
      {"the time up over Esc with more eaten", result(run_ending::time, 0, 1, 17990),
       result(run_ending::esc, 5, 10, 6000)},
      {"more eaten", result(run_ending::esc, 0, 3, 6000), result(run_ending::esc, 2, 0, 6000)},
      {"the same eaten, more worms", result(run_ending::esc, 2, 1, 6000),
       result(run_ending::esc, 1, 2, 6000)},
      {"the same eaten, sooner", result(run_ending::all_eaten, 5, 20, 9000),
       result(run_ending::all_eaten, 5, 20, 9001)},
      {"Esc and a closed window alike, by what was eaten", result(run_ending::closed, 0, 2, 100),
       result(run_ending::esc, 0, 1, 100)},
  };
  for (const order_case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(better_result(c.better, c.worse));
    EXPECT_FALSE(better_result(c.worse, c.better));
  }
  EXPECT_FALSE(better_result(cases[0].better, cases[0].better));
}

// Names of the kept runs, in the list's order.
std::vector<std::string> kept(const std::vector<kept_run>& runs, keep_limits limits) {
  const std::vector<bool> keep = runs_to_keep(runs, limits);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (keep[i]) names.push_back(runs[i].name);
  }
  return names;
}

TEST(keep_policy, TheNewestAndTheBestAreKept) {
  const run_result poor = result(run_ending::esc, 0, 1, 3000);
  const run_result good = result(run_ending::time, 3, 12, 17990);
  const run_result best = result(run_ending::all_eaten, 5, 20, 15000);
  struct keep_case {
    const char* what;
    std::vector<kept_run> runs;
    keep_limits limits;
    std::vector<std::string> kept;
  };
  const std::vector<keep_case> cases = {
      {"none", {}, {2, 1}, {}},
      {"fewer than the limits: all", {{"a", 1, poor}, {"b", 2, poor}}, {2, 1}, {"a", "b"}},
      {"the newest two and the best one",
       {{"a", 1, poor}, {"b", 2, good}, {"c", 3, poor}, {"d", 4, poor}, {"e", 5, poor}},
       {2, 1},
       {"b", "d", "e"}},
      {"the list in any order",
       {{"e", 5, poor}, {"b", 2, good}, {"d", 4, poor}, {"a", 1, poor}},
       {2, 1},
       {"e", "b", "d"}},
      {"the best among the newest takes no second place",
       {{"a", 1, good}, {"b", 2, poor}, {"c", 3, best}},
       {1, 1},
       {"c"}},
      {"of equal runs, the one played first is the best",
       {{"a", 1, good}, {"b", 2, good}, {"c", 3, poor}, {"d", 4, poor}},
       {1, 1},
       {"a", "d"}},
      {"one second, two runs: by name", {{"a", 7, poor}, {"b", 7, poor}}, {1, 0}, {"b"}},
  };
  for (const keep_case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(kept(c.runs, c.limits), c.kept);
  }
}

TEST(keep_policy, TheBestSurvivesAThousandLaterGames) {
  std::vector<kept_run> runs = {{"best", 0, result(run_ending::all_eaten, 5, 20, 12000)}};
  for (int game = 1; game <= 1000; ++game) {
    // Later games, each a little better than the one before but none as good.
    runs.push_back(
        {"game-" + std::to_string(game), game, result(run_ending::time, 5, game % 20, 17990)});
    const std::vector<bool> keep = runs_to_keep(runs);
    std::vector<kept_run> left;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      if (keep[i]) left.push_back(runs[i]);
    }
    runs = left;
    ASSERT_LE(runs.size(), 30u);
    ASSERT_EQ(runs.front().name, "best") << "dropped after game " << game;
  }
  EXPECT_EQ(runs.size(), 30u);
  EXPECT_EQ(runs.back().name, "game-1000");
}

}  // namespace
}  // namespace host
