#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "art/cli.h"
#include "host/words/start_words.h"
#include "host/words/words.h"

namespace {

// Writes all of `text` to `stream`; 0, or the errno value of the failure.
int write_all(const std::string& text, std::FILE* stream) {
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stream) != text.size() || std::fflush(stream) != 0 ||
      std::ferror(stream)) {
    return errno != 0 ? errno : EIO;
  }
  return 0;
}

}  // namespace

// Where the build writes this program, from its root (CMake says).
#ifndef TORMA_BUILD_ROOT_FROM_PROGRAM
#error "the build names the way from torma-art's folder to the build's root"
#endif

int main(int argc, char** argv) {
  host::start_words(TORMA_BUILD_ROOT_FROM_PROGRAM);
  // What it says is gathered and written at the end, so that a write that
  // fails is told with its reason.
  std::ostringstream out, err;
  int status = art::run_cli(argc, argv, out, err);
  // A full disk or a device behind standard output is a failure, said on
  // standard error.
  if (const int error = write_all(out.str(), stdout)) {
    err << "torma-art: "
        << host::format(host::tr("cannot write to standard output: %s"), std::strerror(error))
        << "\n";
    status = 2;
  }
  // Standard error failing has nowhere left to be said: the status tells.
  if (write_all(err.str(), stderr) != 0 && status == 0) status = 2;
  return status;
}
