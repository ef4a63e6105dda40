/*
 * Dumps the VGA's state to files: registers, palette, then either text memory or the four graphics
 * planes. write_video_state runs the steps in turn and gives up at the first failure, leaving the
 * earlier files in place. The steps share one static chunk, so each must write out its data before
 * the next fills it. The registers go first, since reading the planes changes one of them.
 */
#include "pc/dos/video_dump.h"

#include "pc/dos/hardware.h"

namespace pc::dos {

namespace {

constexpr uint16_t sequencer_index_port = 0x3C4;
constexpr uint16_t dac_read_index_port = 0x3C7;
constexpr uint16_t dac_data_port = 0x3C9;
constexpr uint16_t misc_output_read_port = 0x3CC;
constexpr uint16_t graphics_index_port = 0x3CE;
constexpr uint16_t crtc_index_port = 0x3D4;
constexpr uint8_t read_map_select = 0x04;
constexpr uint8_t graphics_miscellaneous = 0x06;
constexpr uint16_t text_segment = 0xB800;
constexpr uint16_t text_bytes = 0x8000;

constexpr uint16_t chunk_bytes = 4096;
uint8_t chunk[chunk_bytes];

// Reads registers 0 to count - 1 of an index/data port pair.
uint8_t* read_registers(uint8_t* out, uint16_t index_port, uint8_t count) {
  for (uint8_t i = 0; i < count; ++i) {
    port_out8(index_port, i);
    *out++ = port_in8(static_cast<uint16_t>(index_port + 1));
  }
  return out;
}

// A failed create leaves a negative handle, which makes each write fail and skips the close.
class output_file {
 public:
  explicit output_file(const char* name) : handle_(int21_open(0x3C00, name, 0)) {}
  ~output_file() {
    if (handle_ >= 0) int21_close(handle_);
  }
  bool write(const uint8_t* bytes, uint16_t count) {
    // DOS reports a full disk as a short count, not as an error, hence the comparison.
    return handle_ >= 0 && int21_transfer(0x40, handle_, bytes, count) == count;
  }

 private:
  int16_t handle_;
};

bool write_whole(const char* name, const uint8_t* bytes, uint16_t count) {
  output_file file(name);
  return file.write(bytes, count);
}

bool write_plane(uint8_t plane) {
  char name[] = "PLANE0.DAT";
  name[5] = static_cast<char>('0' + plane);
  port_out8(graphics_index_port, read_map_select);
  port_out8(graphics_index_port + 1, plane);
  output_file file(name);
  // Sixteen chunks of 4096 bytes bring the offset from 0xF000 back to 0, so the test comes after
  // the body.
  uint16_t offset = 0;
  do {
    for (uint16_t i = 0; i < chunk_bytes; ++i) {
      chunk[i] = video_load(static_cast<uint16_t>(offset + i));
    }
    if (!file.write(chunk, chunk_bytes)) return false;
    offset = static_cast<uint16_t>(offset + chunk_bytes);
  } while (offset != 0);
  return true;
}

bool write_text_memory() {
  output_file file("TEXT.DAT");
  for (uint16_t offset = 0; offset < text_bytes;
       offset = static_cast<uint16_t>(offset + chunk_bytes)) {
    for (uint16_t i = 0; i < chunk_bytes; ++i) {
      chunk[i] = far_load(text_segment, static_cast<uint16_t>(offset + i));
    }
    if (!file.write(chunk, chunk_bytes)) return false;
  }
  return true;
}

}  // namespace

bool write_video_state() {
  // Bytes 0 to 24 are CRTC, 25 to 29 sequencer, 30 to 38 graphics, then miscellaneous output: 40
  // in all, with the mode bit in byte 36.
  uint8_t* out = read_registers(chunk, crtc_index_port, 0x19);
  out = read_registers(out, sequencer_index_port, 0x05);
  out = read_registers(out, graphics_index_port, 0x09);
  *out++ = port_in8(misc_output_read_port);
  // Graphics controller register 06h, bit 0: graphics, or text.
  const bool text = (chunk[0x19 + 0x05 + graphics_miscellaneous] & 0x01) == 0;
  if (!write_whole("REGS.DAT", chunk, static_cast<uint16_t>(out - chunk))) return false;

  // The DAC moves on by itself after each read: 256 colours of three bytes.
  port_out8(dac_read_index_port, 0);
  for (uint16_t i = 0; i < 768; ++i) {
    chunk[i] = port_in8(dac_data_port);
  }
  if (!write_whole("DAC.DAT", chunk, 768)) return false;

  if (text) return write_text_memory();
  for (uint8_t plane = 0; plane < 4; ++plane) {
    if (!write_plane(plane)) return false;
  }
  return true;
}

}  // namespace pc::dos
