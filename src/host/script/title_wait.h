// The length of a script's title wait (`0 wait SECONDS`) in each unit that
// plays it: the modelled machine's clock, the DOS check program's
// milliseconds, and back from time waited at the title when recording.
#pragma once

#include <cstdint>

namespace host {

// Nanoseconds of virtual time that the title is held for.
uint64_t title_wait_nanoseconds(double seconds);
// Milliseconds for the DOS check program's key file.
uint32_t title_wait_milliseconds(double seconds);
// The wait a recording writes for time waited at the title: whole
// milliseconds, rounded up, which the script's three decimals keep exactly.
double title_wait_seconds(uint64_t nanoseconds_waited);

}  // namespace host
