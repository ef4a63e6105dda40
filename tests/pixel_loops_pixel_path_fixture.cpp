// A program whose fill loop makes no call but takes the pixel path, as GCC
// built the game's fill while a store of video memory could change the
// adapter's registers: for every pixel the sequencer's index and Map Mask are
// stored, the plane looked up and its byte stored. The check that the fill
// goes four planes a step must refuse it.
#include <cstdint>

#include "pixel_loops_plain_loops.h"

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

}  // namespace game

int main(int argc, char**) {
  for (unsigned p = 0; p < 4; ++p) game::the_adapter.plane_of_mask[1u << p] = game::planes[p];
  const auto n = static_cast<short>(argc);
  game::fill_page(n);
  return game::planes[1][5] + game::run_plain_loops(n);
}
