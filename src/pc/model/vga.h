// The VGA adapter: sequencer, CRT controller, graphics controller,
// Miscellaneous Output, the DAC and four planes of video memory
// (vga.cpp; what a pixel's writes reach is inline here), with the BIOS mode
// sets for modes 0x13 and 0x03 (bios_modes.cpp) and a scan-out that gives
// the picture a monitor would show for the current registers and memory, in
// graphics or in text (scan_out.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "pc/model/dac_level.h"
#include "pc/model/rare_path.h"

namespace pc::model {

class machine_observer;

// A byte of video memory, a type of its own: where the compiler keeps enum
// types apart from unsigned char (Clang; GCC but for its link-time
// optimiser), it then knows that a store into the planes changes no other
// object (a store of a plain byte may change any, and after every pixel it
// would reload what it knew of the machine and the game).
enum class video_byte : uint8_t {};

struct rgb {
  uint8_t red, green, blue;
  friend bool operator==(const rgb&, const rgb&) = default;
};

// A picture of palette indices with the palette that colours it.
struct indexed_picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indices;    // row by row, top row first
  std::array<rgb, 256> palette{};  // 8-bit levels
  uint8_t at(int x, int y) const {
    return indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)];
  }
};

class vga {
 public:
  static constexpr std::size_t plane_bytes = 65536;
  static constexpr int plane_count = 4;

  vga();
  // It keeps pointers into its own planes.
  vga(const vga&) = delete;
  vga& operator=(const vga&) = delete;

  // Hears when the CRT controller's start address changes.
  void set_observer(machine_observer* observer) { observer_ = observer; }

  // Port writes and reads in the adapter's range (0x3C0 to 0x3DF); other
  // ports are ignored. A 16-bit write is two byte writes, low byte first.
  void out_byte(uint16_t port, uint8_t value);
  uint8_t in_byte(uint16_t port) const;
  // A CPU write into the 64 KiB window at segment 0xA000.
  void write_window(uint16_t offset, uint8_t value);

  // While its machine runs on this thread (from `start_running` to
  // `stop_running`), what a pixel's writes change and read, the sequencer's
  // index, Map Mask and the plane each single-plane Map Mask writes, is held
  // in variables of the thread (vga.cpp) whose address is never taken: no
  // store of a pixel can change them, so the compiler keeps them in
  // registers through a pixel loop (GCC's link-time optimiser takes a store
  // of video memory as one that may change anything in the adapter). The
  // PC calls, made only then, write through these two.
  void start_running();
  void stop_running();
  void running_out_byte(uint16_t port, uint8_t value);
  void running_write_window(uint16_t offset, uint8_t value);

  // The BIOS video mode set (interrupt 10h, function 00h). Mode 0x03 fills
  // the text screen with blanks and loads the font into plane 2.
  void set_bios_mode(uint8_t mode);

  // Text memory as the CPU sees it at segment 0xB800 in the text mode's
  // odd/even addressing: a cell's character at an even address (plane 0),
  // its attribute at the odd one after it (plane 1). 32 KiB; the offset wraps.
  uint8_t text_memory(uint16_t offset) const;
  void write_text_memory(uint16_t offset, uint8_t value);

  uint8_t sequencer(uint8_t index) const {
    return static_cast<uint8_t>(sequencer_register(index % sequencer_.size()));
  }
  uint8_t crtc(uint8_t index) const { return crtc_[index % crtc_.size()]; }
  uint8_t graphics(uint8_t index) const { return graphics_[index % graphics_.size()]; }
  uint8_t misc_output() const { return misc_output_; }
  uint16_t start_address() const;
  // DAC entry i as 6-bit levels.
  const std::array<uint8_t, 3>& dac(int index) const {
    return dac_[static_cast<std::size_t>(index) & 0xFF];
  }
  std::array<rgb, 256> palette() const;
  std::span<const uint8_t, plane_bytes> plane(int p) const {
    return std::span<const uint8_t, plane_bytes>(
        reinterpret_cast<const uint8_t*>(planes_[static_cast<std::size_t>(p) & 3].data()),
        plane_bytes);
  }
  uint8_t bios_mode() const { return bios_mode_; }

  // True while the registers select a graphics mode.
  bool graphics_mode() const;
  // Rows shown and bytes per row, from the CRT controller's registers.
  int displayed_rows() const;
  int row_bytes() const;

  // The picture a monitor shows now, from the start address. In graphics:
  // 320 wide, `displayed_rows` high. In text: a cell of 9 or 8 dots (the
  // sequencer's clocking mode) by the character height for each character,
  // 720x400 in mode 0x03, drawn with the font in plane 2, the cursor lit.
  indexed_picture scan_out() const;
  // With two pages of `displayed_rows` rows, the one that is not on the
  // screen: the page a program composes while the other is shown. Empty in
  // text mode.
  indexed_picture composed_page() const;

 private:
  std::array<std::array<video_byte, plane_bytes>, plane_count> planes_{};
  // The sequencer's registers, written for every pixel, are bytes held in
  // 32-bit words: a store of a byte may alias anything, so after one the
  // compiler must reload what it knew of the machine (and 16-bit stores
  // were measured slower on x86-64).
  std::array<uint32_t, 5> sequencer_{};
  uint32_t sequencer_index_ = 0;
  std::array<uint8_t, 25> crtc_{};
  std::array<uint8_t, 9> graphics_{};
  uint8_t crtc_index_ = 0;
  uint8_t graphics_index_ = 0;
  uint8_t misc_output_ = 0;
  std::array<std::array<uint8_t, 3>, 256> dac_{};
  uint8_t dac_write_index_ = 0;
  uint8_t dac_component_ = 0;
  std::array<uint8_t, 3> dac_latch_{};  // an entry is written once all three arrive
  // Reading the DAC moves its read index on, so a port read changes them.
  mutable uint8_t dac_read_index_ = 0;
  mutable uint8_t dac_read_component_ = 0;
  bool dac_reading_ = false;  // which of 0x3C7 and 0x3C8 was written last
  uint8_t bios_mode_ = 0x03;
  machine_observer* observer_ = nullptr;
  // What a window write does, from Map Mask, Memory Mode and the memory map.
  bool chain_4_ = false;
  bool window_mapped_ = true;  // the window at 0xA000 reaches the planes
  // The plane that a window write goes to for each Map Mask that enables
  // just one, as the window stands (none unless it is mapped and not chain
  // 4), so that a Map Mask write is one store and a window write one more.
  std::array<video_byte*, 16> plane_of_mask_{};
  bool running_ = false;

  // Any port write. Out of line, so that running_out_byte stays small; not
  // cold, since the frame's CRT controller writes are certain, and code
  // before a cold call is taken as cold too (the compiler moved the page
  // fill after a flip out of the hot code).
  [[gnu::noinline]] void out_other_byte(uint16_t port, uint8_t value);
  // The sequencer's registers as they stand, running or not.
  uint32_t sequencer_index() const;
  uint32_t sequencer_register(std::size_t index) const;
  // Moves the pixel registers between the thread's variables and the object
  // while running, around the out-of-line code that works on the object's.
  void take_pixel_registers();
  void give_pixel_registers();
  // A window write with that Map Mask, as the window stands: on the pixel
  // path the one that no single plane takes (chain 4, several planes, an
  // unmapped window), inline too, so that a pixel loop makes no call.
  void write_other_window(unsigned map_mask, uint16_t offset, uint8_t value) {
    if (!window_mapped_) return;
    // With chain 4 the offset's low two bits pick the plane, and the rest
    // the byte in it.
    const unsigned planes = chain_4_ ? map_mask & (1u << (offset & 3u)) : map_mask;
    const unsigned at = chain_4_ ? offset & 0xFFFCu : offset;
    for (unsigned p = 0; p < plane_count; ++p) {
      if (planes >> p & 1u) planes_[p][at] = video_byte{value};
    }
  }
  // The picture of the displayed rows from a start in memory address units.
  indexed_picture scan_out_from(unsigned start) const;
  void update_window();
  uint8_t byte_at(unsigned p, unsigned offset) const {
    return static_cast<uint8_t>(planes_[p][offset]);
  }
  indexed_picture scan_out_text() const;
};

}  // namespace pc::model
