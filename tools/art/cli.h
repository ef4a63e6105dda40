// The torma-art command line, callable in-process so tests can drive it.
#pragma once

#include <ostream>

namespace art {

// Runs one command; returns the process exit status (0 on success). Errors
// go to `err` as one line each.
int run_cli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace art
