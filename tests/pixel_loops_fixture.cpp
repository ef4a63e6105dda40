// A program whose fill loop calls a function for every pixel, as the game's
// fill did while the pixel write was not inlined: the pixel-loop check must
// refuse it. The other procedures are loops without calls.
#include <cstdint>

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

#define PLAIN_LOOP(name)                                                                   \
  [[gnu::noinline]] void name(short count, short colour) {                                 \
    for (short i = 0; i < count; ++i) page[i * 3] = static_cast<std::uint8_t>(colour + i); \
  }
PLAIN_LOOP(draw_sprite40)
PLAIN_LOOP(draw_shadow40)
PLAIN_LOOP(draw_sprite20)
PLAIN_LOOP(draw_shadow20)
PLAIN_LOOP(scatter_specks)

}  // namespace game

int main(int argc, char**) {
  const auto n = static_cast<short>(argc);
  game::fill_page(n);
  game::draw_sprite40(n, n);
  game::draw_shadow40(n, n);
  game::draw_sprite20(n, n);
  game::draw_shadow20(n, n);
  game::scatter_specks(n, n);
  return game::page[5];
}
