// The adapter's registers: port writes and reads, what a window write
// reaches, the text memory's odd/even addressing, and the DAC's palette.
#include "pc/model/vga.h"

#include "pc/model/machine.h"
#include "pc/model/vga_registers.h"

namespace pc::model {

using namespace vga_registers;

namespace {

constexpr uint8_t chain_4_bit = 0x08;
constexpr uint8_t crtc_protect_bit = 0x80;
constexpr uint8_t line_compare_bit_8 = 0x10;    // in the overflow register
constexpr unsigned text_window_bytes = 0x8000;  // segment 0xB800 to 0xBFFF

// The pixel registers of the adapter running on this thread (see
// vga::start_running).
constinit thread_local uint32_t running_sequencer_index = 0;
constinit thread_local uint32_t running_map_mask = 0;
constinit thread_local std::array<video_byte*, 16> running_plane_of_mask{};

}  // namespace

// Starts in text mode through the same path as a BIOS mode set.
vga::vga() {
  set_bios_mode(0x03);
}

void vga::start_running() {
  if (running_) return;
  running_ = true;
  give_pixel_registers();
}

void vga::stop_running() {
  if (!running_) return;
  take_pixel_registers();
  running_ = false;
}

void vga::give_pixel_registers() {
  if (!running_) return;
  running_sequencer_index = sequencer_index_;
  running_map_mask = sequencer_[seq_map_mask];
  running_plane_of_mask = plane_of_mask_;
}

void vga::take_pixel_registers() {
  if (!running_) return;
  sequencer_index_ = running_sequencer_index;
  sequencer_[seq_map_mask] = running_map_mask;
  plane_of_mask_ = running_plane_of_mask;
}

uint32_t vga::sequencer_index() const {
  return running_ ? running_sequencer_index : sequencer_index_;
}

uint32_t vga::sequencer_register(std::size_t index) const {
  return running_ && index == seq_map_mask ? running_map_mask : sequencer_[index];
}

void vga::running_out_byte(uint16_t port, uint8_t value) {
  // Map Mask writes, the commonest port writes, are kept inline; the rest
  // are not.
  if (port == sequencer_index_port) {
    running_sequencer_index = value;
  } else if (port == sequencer_data_port && running_sequencer_index == seq_map_mask) {
    running_map_mask = value;
  } else {
    out_other_byte(port, value);
  }
}

void vga::running_write_window(uint16_t offset, uint8_t value) {
  // The per-pixel case: the Map Mask enables one plane of a planar window.
  const unsigned map_mask = running_map_mask & 0x0Fu;
  if (video_byte* plane = running_plane_of_mask[map_mask]) [[likely]] {
    plane[offset] = video_byte{value};
    return;
  }
  write_other_window(map_mask, offset, value);
}

// Not the pixel path: on the registers as they stand, running or not (the
// thread's variables may be those of another adapter that runs).
void vga::out_byte(uint16_t port, uint8_t value) {
  out_other_byte(port, value);
}

void vga::write_window(uint16_t offset, uint8_t value) {
  write_other_window(sequencer_register(seq_map_mask) & 0x0Fu, offset, value);
}

void vga::out_other_byte(uint16_t port, uint8_t value) {
  take_pixel_registers();
  switch (port) {
    case sequencer_index_port:
      sequencer_index_ = value;
      break;
    case sequencer_data_port:
      if (sequencer_index_ < sequencer_.size()) {
        sequencer_[sequencer_index_] = value;
        update_window();
      }
      break;
    case misc_output_write_port:
      misc_output_ = value;
      break;
    case graphics_index_port:
      graphics_index_ = value;
      break;
    case graphics_data_port:
      if (graphics_index_ < graphics_.size()) graphics_[graphics_index_] = value;
      update_window();
      break;
    case crtc_index_port:
      crtc_index_ = value;
      break;
    case crtc_data_port:
      if (crtc_index_ >= crtc_.size()) break;
      if (crtc_index_ <= crtc_overflow && (crtc_[crtc_vertical_retrace_end] & crtc_protect_bit)) {
        // Registers 0 to 7 are locked; only line compare bit 8 gets through.
        if (crtc_index_ == crtc_overflow) {
          crtc_[crtc_overflow] = static_cast<uint8_t>((crtc_[crtc_overflow] & ~line_compare_bit_8) |
                                                      (value & line_compare_bit_8));
        }
        break;
      }
      if ((crtc_index_ == crtc_start_high || crtc_index_ == crtc_start_low) &&
          crtc_[crtc_index_] != value) {
        crtc_[crtc_index_] = value;
        if (observer_) observer_->display_start_changed();
        break;
      }
      crtc_[crtc_index_] = value;
      break;
    case dac_state_port:
      dac_read_index_ = value;
      dac_read_component_ = 0;
      dac_reading_ = true;
      break;
    case dac_write_index_port:
      dac_write_index_ = value;
      dac_component_ = 0;
      dac_reading_ = false;
      break;
    case dac_data_port:
      dac_latch_[dac_component_] = value & 0x3F;
      if (++dac_component_ == 3) {
        dac_[dac_write_index_] = dac_latch_;
        dac_component_ = 0;
        ++dac_write_index_;  // wraps from 255 to 0
      }
      break;
    default:
      break;  // the attribute controller and the rest are not modelled
  }
  give_pixel_registers();
}

uint8_t vga::in_byte(uint16_t port) const {
  switch (port) {
    case sequencer_index_port:
      return static_cast<uint8_t>(sequencer_index());
    case sequencer_data_port:
      return sequencer_index() < sequencer_.size()
                 ? static_cast<uint8_t>(sequencer_register(sequencer_index()))
                 : 0xFF;
    case graphics_index_port:
      return graphics_index_;
    case graphics_data_port:
      return graphics_index_ < graphics_.size() ? graphics_[graphics_index_] : 0xFF;
    case crtc_index_port:
      return crtc_index_;
    case crtc_data_port:
      return crtc_index_ < crtc_.size() ? crtc_[crtc_index_] : 0xFF;
    case misc_output_read_port:
      return misc_output_;
    case dac_state_port:
      return dac_reading_ ? 0x03 : 0x00;
    case dac_write_index_port:
      return dac_write_index_;
    case dac_data_port: {
      const uint8_t level = dac_[dac_read_index_][dac_read_component_];
      if (++dac_read_component_ == 3) {
        dac_read_component_ = 0;
        ++dac_read_index_;
      }
      return level;
    }
    default:
      return 0xFF;
  }
}

// Recomputes what write_window relies on; it must run after any change to Memory Mode or the
// graphics controller's Miscellaneous register.
void vga::update_window() {
  // Memory maps 2 and 3 put the adapter at segment 0xB000 or 0xB800: the
  // window at 0xA000 then reaches nothing.
  window_mapped_ = (graphics_[gc_miscellaneous] & 0x08) == 0;
  chain_4_ = sequencer_[seq_memory_mode] & chain_4_bit;
  // Mapped and not chain 4: Map Mask picks the planes.
  const bool planar_window = window_mapped_ && !chain_4_;
  // Cleared first, so that pointers from an earlier planar setup cannot catch writes once the
  // window is unmapped or in chain 4. A null entry sends write_window down its general path.
  plane_of_mask_.fill(nullptr);
  if (planar_window) {
    // Fills entries 1, 2, 4 and 8 only; masks that enable no plane or several stay null.
    for (unsigned p = 0; p < plane_count; ++p) plane_of_mask_[1u << p] = planes_[p].data();
  }
}

uint8_t vga::text_memory(uint16_t offset) const {
  offset = static_cast<uint16_t>(offset % text_window_bytes);
  // The low bit picks the plane and is then cleared from the address: offset 0x8003 wraps to 3,
  // which is plane 1, byte 2.
  return byte_at(offset & 1u, offset & ~1u);
}

void vga::write_text_memory(uint16_t offset, uint8_t value) {
  offset = static_cast<uint16_t>(offset % text_window_bytes);
  planes_[offset & 1u][offset & ~1u] = video_byte{value};
}

uint16_t vga::start_address() const {
  // A high byte of 0x12 and a low byte of 0x34 give 0x1234.
  return static_cast<uint16_t>(crtc_[crtc_start_high] << 8 | crtc_[crtc_start_low]);
}

// Built afresh from the DAC on each call; levels still waiting in dac_latch_ do not show.
std::array<rgb, 256> vga::palette() const {
  std::array<rgb, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = {widen_dac_level(dac_[i][0]), widen_dac_level(dac_[i][1]),
                  widen_dac_level(dac_[i][2])};
  }
  return colours;
}

}  // namespace pc::model
