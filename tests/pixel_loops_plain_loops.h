// The pixel-loop check's fixtures: the procedures besides the fill, loops
// without calls that the check lets pass. Each fixture program includes it
// once.
#pragma once

#include <cstdint>

namespace game {

inline std::uint8_t plain_page[320];

#define PLAIN_LOOP(name)                                                                         \
  [[gnu::noinline]] void name(short count, short colour) {                                       \
    for (short i = 0; i < count; ++i) plain_page[i * 3] = static_cast<std::uint8_t>(colour + i); \
  }
PLAIN_LOOP(draw_sprite40)
PLAIN_LOOP(draw_shadow40)
PLAIN_LOOP(draw_sprite20)
PLAIN_LOOP(draw_shadow20)
PLAIN_LOOP(scatter_specks)
#undef PLAIN_LOOP

// Runs each of them: a byte of what they wrote.
inline std::uint8_t run_plain_loops(short n) {
  draw_sprite40(n, n);
  draw_shadow40(n, n);
  draw_sprite20(n, n);
  draw_shadow20(n, n);
  scatter_specks(n, n);
  return plain_page[5];
}

}  // namespace game
