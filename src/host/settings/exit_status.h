// The exit statuses of torma and its tools, one name for each.
#pragma once

namespace host::exit_status {

// The run ended normally: the game finished, or a pass limit was reached.
inline constexpr int ok = 0;
// The game could not open one of its data files (the game's own DOS exit).
inline constexpr int data_file = 1;
// A bad command line or script, or a run that could not start or go on
// (no display, a capture or recording that cannot be written, a script that
// leaves the title waiting for a key forever).
inline constexpr int error = 2;
// Ended by a signal, as shells report it: 128 + SIGINT, SIGTERM, SIGHUP
// (also the window's display going away) and SIGPIPE.
inline constexpr int interrupted = 130;
inline constexpr int terminated = 143;
inline constexpr int hung_up = 129;
inline constexpr int broken_pipe = 141;

}  // namespace host::exit_status
