// The game palette: 256 entries of red, green and blue as 6-bit VGA DAC
// levels (0-63). Artists edit it as text; the game reads 768 raw bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/model/dac_level.h"

namespace art {

inline constexpr int palette_entries = 256;
inline constexpr int max_level = 63;

struct rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  friend bool operator==(const rgb&, const rgb&) = default;
};

using game_palette = std::array<rgb, palette_entries>;

// A 6-bit DAC level as an 8-bit channel: the modelled monitor's rule
// (pc/model/dac_level.h), so that the PNGs this tool writes show what torma
// shows. And back: the nearest level, which takes every channel the rule
// gives to its level again, and an editor's rounding of it as well.
constexpr uint8_t level_to_channel(uint8_t level) {
  return pc::model::widen_dac_level(level);
}
constexpr uint8_t channel_to_level(uint8_t channel) {
  return static_cast<uint8_t>((channel * 63 + 127) / 255);
}

// Text form: one entry a line as "index red green blue"; '#' starts a
// comment. Every index 0-255 must appear exactly once, and entry 0 must be
// 0 0 0 since the game never loads it. `source` names the text in errors.
game_palette parse_palette_text(std::string_view text, const std::string& source);
std::string format_palette_text(const game_palette& palette);

// The game's binary form: 768 bytes, entry after entry.
std::vector<uint8_t> palette_to_bytes(const game_palette& palette);
game_palette palette_from_bytes(const std::vector<uint8_t>& bytes, const std::string& source);

// Either form, told apart by the file name: ".txt" is text.
game_palette load_palette_file(const std::string& path);

// The palette as 8-bit colours, for PNG files.
std::array<rgb, palette_entries> palette_to_rgb8(const game_palette& palette);

}  // namespace art
