#include <iostream>

#include "art/cli.h"
#include "host/words/start_words.h"

// Where the build writes this program, from its root (CMake says).
#ifndef TORMA_BUILD_ROOT_FROM_PROGRAM
#error "the build names the way from torma-art's folder to the build's root"
#endif

int main(int argc, char** argv) {
  host::start_words(TORMA_BUILD_ROOT_FROM_PROGRAM);
  return art::run_cli(argc, argv, std::cout, std::cerr);
}
