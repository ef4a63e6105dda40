// TORMA.COM: the game's keys come from the keyboard itself.
#include "pc/dos/hardware.h"
#include "pc/dos/input.h"

namespace pc::dos {

uint8_t keyboard_port() {
  return port_in8(0x60);
}

bool bios_key_waiting() {
  return int16_key_waiting();
}

uint16_t bios_read_key() {
  return int16_read_key();
}

bool dos_input_waiting() {
  return int21_input_waiting();
}

void time_was_read() {}

void video_mode_was_set() {}

}  // namespace pc::dos
