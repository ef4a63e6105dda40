/*
 * Converts a title wait between seconds and the finer units, with no state.
 */
#include "host/script/title_wait.h"

#include <cmath>

namespace host {

namespace {

constexpr uint64_t nanoseconds_per_millisecond = 1'000'000;

}  // namespace

uint64_t title_wait_nanoseconds(double seconds) {
  return static_cast<uint64_t>(seconds * 1e9);
}

uint32_t title_wait_milliseconds(double seconds) {
  // Rounds to the nearest, as the product may fall just below a whole number.
  return static_cast<uint32_t>(std::lround(seconds * 1000));
}

double title_wait_seconds(uint64_t nanoseconds_waited) {
  // 1,000,001 ns counts as 2 ms.
  const uint64_t milliseconds =
      (nanoseconds_waited + nanoseconds_per_millisecond - 1) / nanoseconds_per_millisecond;
  return static_cast<double>(milliseconds) / 1000.0;
}

}  // namespace host
