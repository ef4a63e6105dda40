/*
 * Holds a std::tmpfile for the object's life; text() may be called again after more writes, as
 * reading leaves the position at the end.
 */
#include "captured_output.h"

#include <stdexcept>

namespace test_support {

captured_output::captured_output() : file_(std::tmpfile()) {
  if (file_ == nullptr) {
    throw std::runtime_error("cannot make a temporary file");
  }
}

captured_output::~captured_output() {
  std::fclose(file_);
}

std::string captured_output::text() const {
  std::fflush(file_);
  std::rewind(file_);
  std::string text;
  for (int c; (c = std::fgetc(file_)) != EOF;) {
    text += static_cast<char>(c);
  }
  return text;
}

}  // namespace test_support
