// Where the game's keys come from. TORMA.COM reads the keyboard itself
// (keyboard_input.cpp); the check program TORMCHK.COM feeds the same calls
// from a key file and counts passes from what the game does
// (dos/check_input.cpp, beside the programs' entry points in dos/).
#pragma once

#include <stdint.h>

namespace pc::dos {

uint8_t keyboard_port();   // port 0x60
bool bios_key_waiting();   // interrupt 16h, function 01h
uint16_t bios_read_key();  // interrupt 16h, function 00h
bool dos_input_waiting();  // interrupt 21h, function 0Bh

// Told of the game's time-of-day reads and video mode sets, which end a
// pass's work and a pass, as the headless host counts them.
void time_was_read();
void video_mode_was_set();

// The check program's key file, opened and its header read: false if it is
// missing or not a key file.
bool open_key_file();

}  // namespace pc::dos

// Called by the start-up code; its result is the exit status.
extern "C" int dos_main();
