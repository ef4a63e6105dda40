// What must hold of every line of a trace and of the report that ends the
// run: the game's own bounds and rules, checked from the outside.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "trace_record.h"

namespace soak {

enum class ending { escape, everything_eaten, time_limit };

class trace_checker {
 public:
  // Checks the next line of the trace, given the byte that the keyboard port
  // held during its pass; gives what is wrong, or nothing.
  std::optional<std::string> next(const trace_record& line, uint8_t port_byte);
  // After the last line: the game ended in it and printed a report (UTF-8,
  // as torma shows it) that matches it.
  std::optional<std::string> finish(std::string_view console) const;

  uint32_t passes() const { return passes_; }
  // Valid after a successful finish.
  ending how_it_ended() const { return ending_; }
  int worms_eaten() const { return worms_; }
  int raks_eaten() const { return raks_; }
  bool caught_in_net() const { return caught_; }

 private:
  std::optional<trace_record> previous_;
  uint32_t passes_ = 0;
  bool over_ = false;
  ending ending_ = ending::time_limit;
  int worms_ = 0;
  int raks_ = 0;
  bool caught_ = false;
  bool all_eaten_ = false;
};

}  // namespace soak
