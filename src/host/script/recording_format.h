// What a recording says it must give, in `#` lines that the script reader
// skips, so that older readers take newer recordings and older recordings
// still replay: the format's version and the torma that made it, a digest
// of the game's state every so many passes (checkpoints), and the result.
//
//   # recording-format 2
//   # torma-version 0.1.0
//   # checkpoint 50 8f0c11a2
//   # result all-eaten worms 5 raks 20 net 0 passes 1480 seconds 131.52
//
// A recording without a version line is of format 1 (before checkpoints).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// 1: keys and settings only; 2: with version, checkpoints and result.
inline constexpr int recording_format_version = 2;
// A checkpoint is taken after every pass that is a multiple of this, and
// after the last pass.
inline constexpr uint32_t checkpoint_interval = 50;

// How a run ended: the game's own three endings, or its session stopped.
enum class run_ending {
  all_eaten,   // every worm and rak eaten
  time,        // the 180 seconds were up
  esc,         // the player pressed Esc
  max_passes,  // the pass limit it was started with
  closed,      // its person stopped it (the window closed)
  signal,      // a signal (or the display going away) stopped it
};
// The word a recording and the list of runs use ("all-eaten", "time", ...).
const char* ending_word(run_ending ending);
std::optional<run_ending> ending_named(std::string_view word);
// The ending in torma's words, for a person ("all eaten", "time up", ...).
const char* ending_phrase(run_ending ending);
// Whether the game itself ended (the replay then stops by itself).
bool game_ended(run_ending ending);

struct run_result {
  run_ending ending = run_ending::max_passes;
  int worms = 0;
  int raks = 0;
  bool net = false;           // a net was touched
  uint32_t passes = 0;        // passes of the main loop
  uint32_t centiseconds = 0;  // the PC's time from the game clock's start to the last pass's end
  friend bool operator==(const run_result&, const run_result&) = default;
};

struct checkpoint {
  uint32_t pass = 0;
  uint32_t digest = 0;
  friend bool operator==(const checkpoint&, const checkpoint&) = default;
};

// What a recording's own `#` lines say.
struct recording_facts {
  int format = 1;
  std::string torma_version;  // empty: not said
  std::vector<checkpoint> checkpoints;
  std::optional<run_result> result;
};

// The lines (each with its line end) a recording of this format starts with.
std::string format_recording_version(std::string_view torma_version);
std::string format_checkpoint(const checkpoint& point);
std::string format_result(const run_result& result);
// "131.52"
std::string seconds_text(uint32_t centiseconds);

// A result as words for a program (the page, the list of runs): "ENDING
// WORMS RAKS NET PASSES SECONDS", e.g. "all-eaten 5 20 0 1480 131.52"; and
// back (none if the words are not one).
std::string result_words(const run_result& result);
std::optional<run_result> read_result_words(std::string_view words);

// Reads the facts of a recording's text; a fact line that is not well
// formed throws script_error naming `source` and its line.
recording_facts read_recording_facts(std::string_view text, const std::string& source);

}  // namespace host
