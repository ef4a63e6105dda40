#include <iostream>

#include "art/cli.h"
#include "host/words/start_words.h"

int main(int argc, char** argv) {
  host::start_words();
  return art::run_cli(argc, argv, std::cout, std::cerr);
}
