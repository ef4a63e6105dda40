// What the page asks of its kept runs: a recording's verdict, and which of
// its runs to keep, by the same functions as `torma --verify` and the
// native store of runs (host/run/run_verification.h, keep_policy.h).
#include <emscripten.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "host/run/keep_policy.h"
#include "host/run/run_verification.h"

// Call them as Module._torma_verify_run(pointer, size) and read the answer
// up to its NUL: ccall, in this Asyncify build, takes a call made while the
// game waits for the browser for one that waits itself. A verification while
// the page's game waits leaves that game as it was.
extern "C" {

// Replays the recording `text` (`size` bytes) unseen and gives its verdict
// as verdict_words writes it ("verified all-eaten 5 20 0 1480 131.52",
// "departs 150 ...", "unverified ...", "unreadable WHY"), valid until the
// next call.
EMSCRIPTEN_KEEPALIVE const char* torma_verify_run(const char* text, uint32_t size) {
  static std::string answer;
  answer =
      host::verdict_words(host::verify_recording(std::string_view(text, size), "run", "/data"));
  return answer.c_str();
}

// `listing`: one run a line, "NAME WHEN ENDING WORMS RAKS NET PASSES
// SECONDS" (WHEN in seconds since 1970; a run whose result is unknown as
// "NAME WHEN"). Gives the names of those to keep, one a line, valid until
// the next call.
EMSCRIPTEN_KEEPALIVE const char* torma_runs_to_keep(const char* listing, uint32_t size) {
  std::vector<host::kept_run> runs;
  std::istringstream lines{std::string(listing, size)};
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    host::kept_run run;
    if (!(words >> run.name >> run.when)) continue;
    std::string rest;
    std::getline(words, rest);
    // Unknown: worst of all (stopped, nothing eaten).
    run.result = host::read_result_words(rest).value_or(host::run_result{});
    runs.push_back(run);
  }
  const std::vector<bool> keep = host::runs_to_keep(runs);
  static std::string answer;
  answer.clear();
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (keep[i]) answer += runs[i].name + "\n";
  }
  return answer.c_str();
}

}  // extern "C"
