// One soak run: a game played headless by a pilot, its trace and report
// checked line by line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/script/script.h"
#include "trace_checker.h"

namespace soak {

struct run_plan {
  enum class player { autopilot, noisy_autopilot, random_keys };
  uint64_t seed = 0;
  player who = player::autopilot;
  uint32_t start_seconds = 0;
  double speed = 1;
  std::vector<host::script_event> title;  // the events of pass 0
};

// Everything about a run follows from its seed.
run_plan plan_for(uint64_t seed);
const char* player_name(run_plan::player who);

struct run_result {
  std::optional<std::string> fault;  // what broke, and where
  uint32_t passes = 0;
  ending how_it_ended = ending::time_limit;
  int worms_eaten = 0;
  int raks_eaten = 0;
  bool caught_in_net = false;
  std::string script;  // the run as a torma script, settings first
};

// Plays the plan on the data files in `data`, using `work` for its files.
run_result play(const run_plan& plan, const std::filesystem::path& data,
                const std::filesystem::path& work);

}  // namespace soak
