// palette.txt as an artist's editor might leave it: any text is refused
// with a message or read as a palette that writes back to the same palette.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "art/error.h"
#include "art/palette.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  art::game_palette palette;
  try {
    palette = art::parse_palette_text(text, "palette.txt");
  } catch (const art::art_error&) {
    return 0;
  }
  if (art::parse_palette_text(art::format_palette_text(palette), "again") != palette) {
    std::abort();
  }
  if (art::palette_from_bytes(art::palette_to_bytes(palette), "bytes") != palette) {
    std::abort();
  }
  return 0;
}
