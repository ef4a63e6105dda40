/*
 * Holds the port's latest byte apart from a ring of waiting keystrokes, so a press that finds the
 * ring full still reaches the port.
 */
#include "pc/model/keyboard.h"

namespace pc::model {

void keyboard::deliver_byte(uint8_t scan_byte) {
  port_byte_ = scan_byte;
}

void keyboard::press(uint8_t make_code, uint8_t character) {
  port_byte_ = make_code;
  if (count_ == buffer_entries) return;  // the BIOS drops a keystroke it has no room for
  // With the head at 14 and three waiting, the next goes to index 1.
  buffer_[(head_ + count_) % buffer_entries] = static_cast<uint16_t>(make_code << 8 | character);
  ++count_;
}

void keyboard::release(uint8_t make_code) {
  port_byte_ = make_code | 0x80;
}

uint16_t keyboard::take_key() {
  if (count_ == 0) return 0;
  const uint16_t key = buffer_[head_];
  head_ = (head_ + 1) % buffer_entries;
  --count_;
  return key;
}

}  // namespace pc::model
