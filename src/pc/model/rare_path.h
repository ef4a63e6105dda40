// TORMA_RARE marks a function that the model's hot paths (the port and video
// writes made for every pixel) reach only on rare events: a register other
// than the Map Mask, a slice of virtual time. Kept out of line and cold, the
// common case stays small enough to inline into the game's loops at link
// time; without the attribute the code is the same, only larger there.
#pragma once

#if defined(__GNUC__)  // GCC and Clang
#define TORMA_RARE [[gnu::cold, gnu::noinline]]
#else
#define TORMA_RARE
#endif
