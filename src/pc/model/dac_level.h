// The one rule for a 6-bit DAC level as an 8-bit colour channel: the level
// in the top six bits and its top two bits repeated below, so that 0 is 0,
// 63 is 255 and equal steps stay nearly equal. The model's scan-out colours
// every capture, GIF and window picture with it, and torma-art writes the
// palettes of its PNGs with it, so that a picture the art tool makes shows
// the very colours the modelled monitor shows for the same data files.
#pragma once

#include <cstdint>

namespace pc::model {

constexpr uint8_t widen_dac_level(uint8_t level) {
  return static_cast<uint8_t>(((level & 0x3F) << 2) | ((level & 0x3F) >> 4));
}

}  // namespace pc::model
