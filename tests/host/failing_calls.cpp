#include "failing_calls.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace test_support {

namespace {

failing_call armed = failing_call::none;
int armed_error = 0;
bool came = false;

// True once, for the armed kind of call: the caller then fails with the error.
bool take(failing_call call) {
  if (armed != call) return false;
  armed = failing_call::none;
  came = true;
  return true;
}

template <typename Function>
Function library_function(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

void fail_next(failing_call call, int error) {
  armed = call;
  armed_error = error;
  came = false;
}

bool failure_came() {
  return came;
}

}  // namespace test_support

using test_support::failing_call;

extern "C" int fflush(std::FILE* stream) {
  static const auto library = test_support::library_function<int (*)(std::FILE*)>("fflush");
  // A whole-process flush (nullptr) is never the one a test aims at.
  if (stream != nullptr && test_support::take(failing_call::flush)) {
    errno = test_support::armed_error;
    return EOF;
  }
  return library(stream);
}

extern "C" int fsync(int descriptor) {
  static const auto library = test_support::library_function<int (*)(int)>("fsync");
  if (test_support::take(failing_call::sync)) {
    errno = test_support::armed_error;
    return -1;
  }
  return library(descriptor);
}

// The stream is closed all the same, as a failing close closes it.
extern "C" int fclose(std::FILE* stream) {
  static const auto library = test_support::library_function<int (*)(std::FILE*)>("fclose");
  const int result = library(stream);
  if (test_support::take(failing_call::close)) {
    errno = test_support::armed_error;
    return EOF;
  }
  return result;
}
