// The palettes that the VGA BIOS loads into the DAC on a mode set.
#pragma once

#include <array>
#include <cstdint>

namespace pc::model {

using dac_table = std::array<std::array<uint8_t, 3>, 256>;

// The 256-colour palette of mode 0x13, as 6-bit levels.
const dac_table& default_256_colour_palette();

// Entry `index` (0 to 63) of the text modes' palette: the 64 colours of the
// EGA's rgbRGB signals, as 6-bit levels.
std::array<uint8_t, 3> ega_colour(int index);

}  // namespace pc::model
