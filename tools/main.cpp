#include <iostream>

#include "art/cli.h"

int main(int argc, char** argv) {
  return art::run_cli(argc, argv, std::cout, std::cerr);
}
