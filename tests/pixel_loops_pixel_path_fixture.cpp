// A program whose fill loop makes no call but takes the pixel path, as GCC
// built the game's fill while a store of video memory could change the
// adapter's registers: for every pixel the sequencer's index and Map Mask are
// stored, the plane looked up and its byte stored. The check that the fill
// goes four planes a step must refuse it. The other procedures are loops
// without calls.
#include <cstdint>

namespace game {

struct adapter {
  std::uint32_t sequencer_index;
  std::uint32_t map_mask;
  std::uint8_t* plane_of_mask[16];
};

std::uint8_t planes[4][65536];
adapter the_adapter;
adapter* running_adapter = &the_adapter;  // reached through a pointer, as the machine is

[[gnu::noinline]] void fill_page(short colour) {
  adapter* a = running_adapter;
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      a->sequencer_index = 2;
      a->map_mask = 1u << (x & 3);
      if (std::uint8_t* plane = a->plane_of_mask[a->map_mask & 15u]) {
        plane[static_cast<std::uint16_t>(x / 4 + y * 80)] = static_cast<std::uint8_t>(colour);
      }
    }
  }
}

std::uint8_t page[320];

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
  for (unsigned p = 0; p < 4; ++p) game::the_adapter.plane_of_mask[1u << p] = game::planes[p];
  const auto n = static_cast<short>(argc);
  game::fill_page(n);
  game::draw_sprite40(n, n);
  game::draw_shadow40(n, n);
  game::draw_sprite20(n, n);
  game::draw_shadow20(n, n);
  game::scatter_specks(n, n);
  return game::planes[1][5] + game::page[5];
}
