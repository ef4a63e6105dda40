// The exception types of torma-art: their messages are shown to the user as
// they are, with control bytes (from a file's name or contents) written as
// \xNN, so that a NUL cannot cut a message nor an escape reach the terminal.
#pragma once

#include <stdexcept>
#include <string>

namespace art {

std::string without_control_bytes(const std::string& text);

class art_error : public std::runtime_error {
 public:
  explicit art_error(const std::string& message)
      : std::runtime_error(without_control_bytes(message)) {}
};

// A command line that cannot do the job it asks for (an option that this
// input needs is missing or names nothing): exit status 2, as for one that
// does not parse.
class usage_error : public art_error {
 public:
  using art_error::art_error;
};

}  // namespace art
