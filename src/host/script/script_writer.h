// Writing key scripts: events and setting lines as the reader takes them
// back, so that a recording replays exactly.
#pragma once

#include <string>

#include "host/script/script.h"

namespace host {

// One event as a script line (no line end).
std::string format_event(const script_event& event);
// The settings that are set, one line each (with its line end), in the order
// start-time, speed, max-passes.
std::string format_settings(const script_settings& settings);

}  // namespace host
