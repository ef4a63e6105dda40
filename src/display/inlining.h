// How the pixel paths are compiled. The pixel write is always inlined into
// the procedure that draws with it; each drawing procedure stays a function
// of its own (so its loop can be found in the program and checked), with
// every call in it inlined, across the link as well (the PC's port and video
// functions), so that its loop makes no call. Other compilers get the plain
// functions.
#pragma once

#if defined(__clang__)  // Clang and emscripten
#define TORMA_ALWAYS_INLINE [[gnu::always_inline]] inline
#define TORMA_PIXEL_LOOP [[gnu::noinline, gnu::flatten]]
#elif defined(__GNUC__)  // GCC, the DOS build's too: nor is a copy specialised
// for its caller, so that every program holds the same code for it
#define TORMA_ALWAYS_INLINE [[gnu::always_inline]] inline
#define TORMA_PIXEL_LOOP [[gnu::noipa, gnu::flatten]]
#else
#define TORMA_ALWAYS_INLINE inline
#define TORMA_PIXEL_LOOP
#endif
