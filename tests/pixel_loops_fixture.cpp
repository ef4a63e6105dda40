// A program whose fill loop calls a function for every pixel, as the game's
// fill did while the pixel write was not inlined: the pixel-loop check must
// refuse it.
#include <cstdint>

#include "pixel_loops_plain_loops.h"

namespace game {

std::uint8_t page[320 * 240];

[[gnu::noinline]] void put_pixel(int x, int y, int colour) {
  page[y * 320 + x] = static_cast<std::uint8_t>(colour);
  asm volatile("" ::: "memory");  // kept a call
}

[[gnu::noinline]] void fill_page(short colour) {
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) put_pixel(x, y, colour);
  }
}

}  // namespace game

int main(int argc, char**) {
  const auto n = static_cast<short>(argc);
  game::fill_page(n);
  return game::page[5] + game::run_plain_loops(n);
}
