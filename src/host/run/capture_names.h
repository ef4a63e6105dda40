// The names a run's captures take in their folder: start.png (the title),
// pass-NNNNN.png (the picture after pass N, five digits at least) and
// end.png (the last picture), made here alone for the captures and for the
// check that no two of a run's files are one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace host {

inline constexpr const char* start_capture_name = "start.png";
inline constexpr const char* end_capture_name = "end.png";

inline std::string pass_capture_name(uint32_t pass) {
  char name[32];
  std::snprintf(name, sizeof name, "pass-%05u.png", static_cast<unsigned>(pass));
  return name;
}

}  // namespace host
