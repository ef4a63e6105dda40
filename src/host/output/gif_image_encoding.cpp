#include "host/output/gif_image_encoding.h"

#include <gif_lib.h>

#include <cstdlib>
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

// The strings an LZW encoder has given codes since its last clear: the code
// of each string followed by each pixel, 0 where there is none (no string
// is given code 0), one load a pixel. The codes followed by one pixel lie
// together, so those of the pixels an image is mostly made of stay in the
// nearest cache. The table is large: each thread keeps its own for all the
// images it encodes, allocated as zeros (only the parts used take memory),
// and a clear undoes only what was set.
class lzw_strings {
 public:
  static constexpr int most_codes = 4096;

  lzw_strings()
      : next_(static_cast<uint16_t*>(
            std::calloc(static_cast<std::size_t>(most_codes) * 256, sizeof(uint16_t)))) {
    if (!next_) throw std::bad_alloc();
  }

  static lzw_strings& of_this_thread() {
    thread_local lzw_strings strings;
    return strings;
  }
  uint16_t find(int code, int pixel) const { return next_[slot_of(code, pixel)]; }
  void add(int code, int pixel, int new_code) {
    const uint32_t slot = slot_of(code, pixel);
    next_[slot] = static_cast<uint16_t>(new_code);
    set_[set_count_++] = slot;
  }
  void clear() {
    for (int i = 0; i < set_count_; ++i) next_[set_[i]] = 0;
    set_count_ = 0;
  }

 private:
  static uint32_t slot_of(int code, int pixel) {
    return static_cast<uint32_t>(pixel) << 12 | static_cast<uint32_t>(code);
  }
  struct release {
    void operator()(uint16_t* table) const { std::free(table); }
  };
  std::unique_ptr<uint16_t[], release> next_;
  uint32_t set_[most_codes]{};  // the slots set since the clear
  int set_count_ = 0;
};

// The image's LZW data as giflib's encoder makes it (the same codes, code
// widths and clears, so the same bytes), with a lookup of its own: giflib
// spends most of a replay's time in its calls for each pixel.
class lzw_encoder {
 public:
  lzw_encoder(std::vector<uint8_t>& out, lzw_strings& strings) : out_(out), strings_(strings) {}

  // The data sub-blocks and their terminator for `pixels` of 8-bit codes.
  void encode(const uint8_t* pixels, std::size_t count) {
    restart();
    put(clear_code);
    int current = pixels[0];
    for (std::size_t i = 1; i < count; ++i) {
      const int pixel = pixels[i];
      const int found = strings_.find(current, pixel);
      if (found != 0) {
        current = found;
        continue;
      }
      put(current);
      if (running_code_ >= largest_code) {
        put(clear_code);  // the table is full: start again
        restart();
      } else {
        strings_.add(current, pixel, running_code_++);
      }
      current = pixel;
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
  static_assert(largest_code < lzw_strings::most_codes);

  void restart() {
    running_code_ = end_code + 1;
    running_bits_ = code_bits + 1;
    next_width_at_ = 1 << running_bits_;
    strings_.clear();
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
  lzw_strings& strings_;
  uint8_t block_[255]{};
  int block_size_ = 0;
  uint32_t bits_ = 0;
  int bit_count_ = 0;
  int running_code_ = 0;
  int running_bits_ = 0;
  int next_width_at_ = 0;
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
  lzw_encoder encoder(bytes, lzw_strings::of_this_thread());
  encoder.encode(image.pixels.data(), image.pixels.size());
  return bytes;
}

}  // namespace host
