/*
 * Points descriptor 2 at /dev/null while the object lives, then back at a saved duplicate.
 */
#include "host/window/quiet_standard_error.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace host::window {

quiet_standard_error::quiet_standard_error() : saved_(dup(STDERR_FILENO)) {
  // Text already buffered goes out to the real standard error before the switch.
  std::fflush(stderr);
  const int nothing = open("/dev/null", O_WRONLY);
  if (saved_ >= 0 && nothing >= 0) {
    dup2(nothing, STDERR_FILENO);
  }
  if (nothing >= 0) {
    close(nothing);
  }
}

quiet_standard_error::~quiet_standard_error() {
  if (saved_ >= 0) {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
}

}  // namespace host::window
