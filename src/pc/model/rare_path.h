// TORMA_RARE marks a function that the PC calls reach only on rare events (a
// slice of virtual time has passed). Kept out of line and cold, the common
// case stays small enough to inline into the game's loops at link time;
// without the attribute the code is the same, only larger there.
#pragma once

#if defined(__GNUC__)  // GCC and Clang
#define TORMA_RARE [[gnu::cold, gnu::noinline]]
#else
#define TORMA_RARE
#endif
