// Verifying a recording: its keys replayed headless at full speed, the
// game's state compared with its checkpoints and its result. A pure function
// of the recording's text (and the data files the game reads), so that
// `torma --verify` and the web page give the same verdict.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "host/script/recording_format.h"

namespace host {

struct run_verdict {
  enum class outcome {
    verified,    // every checkpoint and the result agree
    departs,     // the replay's state differs at checkpoint `departs_at`
    unverified,  // no checkpoints to compare (a recording before them)
    unreadable,  // `why` says what is wrong
  };
  outcome what = outcome::unreadable;
  // The replay's result (departs: the recording's own, if it says one).
  std::optional<run_result> result;
  uint32_t departs_at = 0;
  std::string why;
  std::string torma_version;  // the torma that made it, if it says
};

// Replays `text` (a recording, or any key script; `source` names it in
// messages) on a fresh machine with the game's data files in
// `data_directory`. Runs the game on the calling thread (the game's state
// is the process's: one verification at a time in a process); called while
// a game runs on that thread (from one of its listeners, or the page's while
// its game waits), that game's state is put back as it was.
run_verdict verify_recording(std::string_view text, const std::string& source,
                             const std::filesystem::path& data_directory);

// The verdict as words for a program (the page): one line, no line end,
//   verified ENDING WORMS RAKS NET PASSES SECONDS
//   unverified ENDING WORMS RAKS NET PASSES SECONDS
//   departs PASS [ENDING WORMS RAKS NET PASSES SECONDS]
//   unreadable WHY
std::string verdict_words(const run_verdict& verdict);

// The verdict as a person reads it, in torma's words: "verified: all
// eaten, 5 worms, 20 raks, 131.52 s, 1480 passes".
std::string verdict_sentence(const run_verdict& verdict);
// A result in torma's words: "all eaten, 5 worms, 20 raks, 131.52 s".
std::string result_sentence(const run_result& result);

}  // namespace host
