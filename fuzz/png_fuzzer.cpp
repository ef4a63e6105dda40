// Any file offered as an indexed PNG: refused with a message, or read as a
// picture that writes and reads back unchanged.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "art/error.h"
#include "art/png_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  art::indexed_png png;
  try {
    png = art::decode_indexed_png(bytes, "picture.png");
  } catch (const art::art_error&) {
    return 0;
  }
  if (png.picture.pixels.size() !=
      static_cast<size_t>(png.picture.width) * static_cast<size_t>(png.picture.height)) {
    std::abort();
  }
  if (png.picture.width == 0 || png.picture.height == 0) {
    return 0;  // nothing to write back
  }
  std::array<art::rgb, art::palette_entries> plte{};
  for (size_t k = 0; k < png.plte.size() && k < plte.size(); ++k) {
    plte[k] = png.plte[k];
  }
  const art::indexed_png again =
      art::decode_indexed_png(art::encode_indexed_png(png.picture, plte, false), "again");
  if (again.picture != png.picture) {
    std::abort();
  }
  return 0;
}
