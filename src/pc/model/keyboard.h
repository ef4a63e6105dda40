// The keyboard controller's data port and the BIOS keyboard buffer.
#pragma once

#include <array>
#include <cstdint>

namespace pc::model {

class keyboard {
 public:
  static constexpr std::size_t buffer_entries = 16;

  // A byte from the keyboard: it becomes what port 0x60 reads.
  void deliver_byte(uint8_t scan_byte);
  // A key press as the BIOS sees it: its make code reaches the port and its
  // keystroke (scan code high, character low) enters the buffer, if there is
  // room.
  void press(uint8_t make_code, uint8_t character);
  // A key release: its break code (make code with bit 7 set) reaches the port.
  void release(uint8_t make_code);

  uint8_t port_byte() const { return port_byte_; }
  bool key_waiting() const { return count_ > 0; }
  // Takes the oldest keystroke; 0 when the buffer is empty.
  uint16_t take_key();

 private:
  uint8_t port_byte_ = 0;
  std::array<uint16_t, buffer_entries> buffer_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

}  // namespace pc::model
