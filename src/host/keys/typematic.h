// The keyboard's typematic repeat: the key pressed last, while it is held,
// sends its make code again after a delay and then at a steady rate. Times
// are the machine's virtual nanoseconds.
#pragma once

#include <cstdint>
#include <optional>

#include "host/keys/scan_codes.h"

namespace host::input {

struct typematic_settings {
  uint64_t delay = 500'000'000;  // before the first repeat
  uint64_t period = 91'743'119;  // between repeats: 10.9 a second
};

class typematic {
 public:
  explicit typematic(typematic_settings settings = {}) : settings_(settings) {}

  // A key went down: it is the one that repeats now.
  void press(const pc_key& key, uint64_t now);
  // A key came up: the repeat stops if it was the repeating one.
  void release(const pc_key& key);
  // No key repeats any more (the window lost the keyboard).
  void stop() { repeating_.reset(); }

  // The key to send again now, if a repeat has come due; repeats missed
  // while nobody asked are not made up.
  std::optional<pc_key> repeat_due(uint64_t now);

 private:
  typematic_settings settings_;
  std::optional<pc_key> repeating_;
  uint64_t next_ = 0;
};

}  // namespace host::input
