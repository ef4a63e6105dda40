// Runs the whole game once on a modelled PC, as the command line asks.
#pragma once

#include <cstdint>
#include <cstdio>

#include "host/run/game_session.h"
#include "host/run/stop_signals.h"
#include "host/script/script.h"
#include "host/settings/options.h"

namespace host {

struct run_streams {
  std::FILE* console = stdout;  // the game's standard output
  std::FILE* errors = stderr;   // torma's own messages
};

// The host's local time of day, in seconds since midnight: where a run in
// the window starts its PC's clock unless told.
uint32_t local_time_of_day();

// Sets up machine and session from the options, runs the game and gives its
// exit status. `listener` (may be null) is how a window frontend takes part.
// With `signals`, they are caught before the first output opens, and a run
// they stopped gives their status once its outputs are committed. Outputs
// are committed only when the run went well (or a signal stopped it); after
// a failure every name keeps what it had. `script`, if given, is the
// options' script read already (a run again from the start reads no file
// twice: it may be a pipe).
int run_game(const options& options, const run_streams& streams, session_listener* listener,
             bool live_input, stop_signals* signals = nullptr, const key_script* script = nullptr);

}  // namespace host
