// The one exception type of torma-art: its message is shown to the user as is.
#pragma once

#include <stdexcept>
#include <string>

namespace art {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace art
