#include "art/error.h"

#include "host/words/quoted_name.h"

namespace art {

std::string without_control_bytes(const std::string& text) {
  return host::escaped_control_bytes(text);
}

}  // namespace art
