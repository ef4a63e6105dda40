// The window frontend as the launcher sees it: one call, no SDL.
#pragma once

#include <cstdio>

#include "host/settings/options.h"

namespace host::window {

// Plays the game in a window as the options ask (options that host::refusal
// accepts), with torma's own messages on `errors`, and gives the exit status.
int play_in_window(const options& options, std::FILE* errors);

}  // namespace host::window
