// Runs the whole game once on a modelled PC, as the command line asks.
#pragma once

#include <cstdio>

#include "host/cli/options.h"
#include "host/run/game_session.h"
#include "host/run/stop_signals.h"

namespace host {

struct run_streams {
  std::FILE* console = stdout;  // the game's standard output
  std::FILE* errors = stderr;   // torma's own messages
};

// Sets up machine and session from the options, runs the game and gives its
// exit status. `listener` (may be null) is how a window frontend takes part.
// With `signals`, they are caught before the first output opens, and a run
// they stopped gives their status once its outputs are committed. Outputs
// are committed only when the run went well (or a signal stopped it); after
// a failure every name keeps what it had.
int run_game(const options& options, const run_streams& streams, session_listener* listener,
             bool live_input, stop_signals* signals = nullptr);

}  // namespace host
