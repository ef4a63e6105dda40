#include "host/output/gif_image_encoding.h"

#include <gif_lib.h>

#include <cstring>
#include <memory>
#include <new>

#include "host/output/gif_colour_map.h"

namespace host {

namespace {

// giflib's output into memory.
int append_bytes(GifFileType* gif, const unsigned char* bytes, int count) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + count);
  return count;
}

// A GIF in memory, closed however the encoding ends.
struct memory_gif {
  explicit memory_gif(std::vector<uint8_t>& out) {
    int error = 0;
    gif = EGifOpen(&out, append_bytes, &error);
    if (!gif) throw std::bad_alloc();
    EGifSetGifVersion(gif, true);
  }
  ~memory_gif() {
    if (gif->Image.ColorMap != nullptr) {
      // giflib keeps its own copy of a local colour map after the image,
      // and 5.2.1 never frees the last one.
      GifFreeMapObject(gif->Image.ColorMap);
      gif->Image.ColorMap = nullptr;
    }
    int error = 0;
    EGifCloseFile(gif, &error);
  }
  memory_gif(const memory_gif&) = delete;
  memory_gif& operator=(const memory_gif&) = delete;
  void check(int result) const {
    if (result != GIF_OK) throw std::bad_alloc();  // memory is all it can lack
  }
  GifFileType* gif;
};

// The image's LZW data as giflib's encoder makes it (the same codes, code
// widths and clears, so the same bytes), with a lookup of its own: giflib
// spends most of a replay's time in its calls for each pixel.
class lzw_encoder {
 public:
  explicit lzw_encoder(std::vector<uint8_t>& out) : out_(out) {}

  // The data sub-blocks and their terminator for `pixels` of 8-bit codes.
  void encode(const uint8_t* pixels, std::size_t count) {
    restart();
    put(clear_code);
    int current = pixels[0];
    for (std::size_t i = 1; i < count; ++i) {
      const int pixel = pixels[i];
      const uint32_t key = static_cast<uint32_t>(current) << 8 | static_cast<uint32_t>(pixel);
      const int found = find(key);
      if (found >= 0) {
        current = found;
        continue;
      }
      put(current);
      current = pixel;
      if (running_code_ >= largest_code) {
        put(clear_code);  // the table is full: start again
        restart();
      } else {
        insert(key, running_code_++);
      }
    }
    put(current);
    put(end_code);
    flush();
  }

 private:
  static constexpr int code_bits = 8;
  static constexpr int clear_code = 1 << code_bits;
  static constexpr int end_code = clear_code + 1;
  static constexpr int largest_code = 4095;
  static constexpr int table_bits = 14;
  static constexpr uint32_t table_size = 1u << table_bits;
  static constexpr uint32_t empty = 0xFFFFFFFFu;

  void restart() {
    running_code_ = end_code + 1;
    running_bits_ = code_bits + 1;
    next_width_at_ = 1 << running_bits_;
    std::memset(keys_, 0xFF, sizeof keys_);
  }
  static uint32_t slot_of(uint32_t key) { return key * 2654435761u >> (32 - table_bits); }
  int find(uint32_t key) const {
    for (uint32_t slot = slot_of(key);; slot = (slot + 1) & (table_size - 1)) {
      if (keys_[slot] == key) return codes_[slot];
      if (keys_[slot] == empty) return -1;
    }
  }
  void insert(uint32_t key, int code) {
    uint32_t slot = slot_of(key);
    while (keys_[slot] != empty) slot = (slot + 1) & (table_size - 1);
    keys_[slot] = key;
    codes_[slot] = static_cast<uint16_t>(code);
  }
  // A code in the current width, least significant bit first; the width
  // grows once the codes given out need it, as giflib's does.
  void put(int code) {
    bits_ |= static_cast<uint32_t>(code) << bit_count_;
    bit_count_ += running_bits_;
    while (bit_count_ >= 8) {
      put_byte(static_cast<uint8_t>(bits_ & 0xFF));
      bits_ >>= 8;
      bit_count_ -= 8;
    }
    if (running_code_ >= next_width_at_ && code <= largest_code) {
      next_width_at_ = 1 << ++running_bits_;
    }
  }
  void put_byte(uint8_t byte) {
    if (block_size_ == 255) write_block();
    block_[block_size_++] = byte;
  }
  void write_block() {
    out_.push_back(static_cast<uint8_t>(block_size_));
    out_.insert(out_.end(), block_, block_ + block_size_);
    block_size_ = 0;
  }
  void flush() {
    while (bit_count_ > 0) {
      put_byte(static_cast<uint8_t>(bits_ & 0xFF));
      bits_ >>= 8;
      bit_count_ -= 8;
    }
    bit_count_ = 0;
    if (block_size_ > 0) write_block();
    out_.push_back(0);  // the empty block that ends the data
  }

  std::vector<uint8_t>& out_;
  uint8_t block_[255]{};
  int block_size_ = 0;
  uint32_t bits_ = 0;
  int bit_count_ = 0;
  int running_code_ = 0;
  int running_bits_ = 0;
  int next_width_at_ = 0;
  uint32_t keys_[table_size];
  uint16_t codes_[table_size];
};

}  // namespace

std::vector<uint8_t> encode_gif_image(const gif_image& image, int width, int height,
                                      const std::array<pc::model::rgb, 256>& global_palette) {
  std::vector<uint8_t> out;
  memory_gif file(out);
  // An image needs the screen descriptor before it, which is left out of
  // what is given back.
  const gif_colour_map global(global_palette);
  file.check(EGifPutScreenDesc(file.gif, width, height, 8, 0, global.map));
  const auto image_start = static_cast<std::ptrdiff_t>(out.size());
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = image.delay;
  control.TransparentColor = image.transparent;
  GifByteType extension[4];
  const size_t length = EGifGCBToExtension(&control, extension);
  file.check(
      EGifPutExtension(file.gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension));
  std::optional<gif_colour_map> local;
  if (image.local_palette) local.emplace(*image.local_palette);
  file.check(EGifPutImageDesc(file.gif, image.left, image.top, image.columns, image.rows, false,
                              local ? local->map : nullptr));
  // giflib has written the descriptor, the colour map and the LZW code
  // size; the data is this file's own.
  std::vector<uint8_t> bytes(out.begin() + image_start, out.end());
  const auto encoder = std::make_unique<lzw_encoder>(bytes);
  encoder->encode(image.pixels.data(), image.pixels.size());
  return bytes;
}

}  // namespace host
