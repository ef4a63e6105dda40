// The PC as the game sees it: I/O ports, the 64 KiB video window at
// segment 0xA000, the BIOS and DOS services, the speaker, a millisecond wait
// and the x87's sine, cosine and square root.
//
// These are plain free functions, bound at link time: the modelled PC
// (src/pc/model) implements them for modern hosts, the real PC (src/pc/dos)
// for a DOS .COM. Only fixed-width integer types cross this boundary, so the
// game layer can be compiled freestanding.
#pragma once

#include <stdint.h>

namespace pc {

// I/O ports. A 16-bit write sends the low byte to port and the high byte to
// port + 1, as the x86 `out dx, ax` does.
void out_byte(uint16_t port, uint8_t value);
void out_word(uint16_t port, uint16_t value);
uint8_t in_byte(uint16_t port);

// One byte stored at an offset of the video window (segment 0xA000).
void write_video(uint16_t offset, uint8_t value);

// Interrupt 10h, function 00h: set video mode.
void bios_set_video_mode(uint8_t mode);

// Interrupt 16h, function 01h: is a keystroke waiting in the BIOS buffer?
bool bios_key_waiting();
// Interrupt 16h, function 00h: take the next keystroke (scan code in the
// high byte, character in the low byte).
uint16_t bios_read_key();

// Interrupt 21h file services. A handle below 0 means the open failed.
int16_t dos_open(const char* file_name);
uint16_t dos_read(int16_t handle, void* buffer, uint16_t count);
void dos_close(int16_t handle);

// Interrupt 21h, function 40h on handle 1: the bytes as they stand.
void dos_write_stdout(const char* bytes, uint16_t count);

// Interrupt 21h, function 0Bh: is a character waiting on standard input?
bool dos_input_waiting();

struct time_of_day {
  uint8_t hours;
  uint8_t minutes;
  uint8_t seconds;
  uint8_t hundredths;
};
// Interrupt 21h, function 2Ch.
time_of_day dos_get_time();

// Interrupt 21h, function 4Ch: ends the program with a status.
[[noreturn]] void dos_exit(uint8_t status);

// The PC speaker: a square wave at a frequency in hertz, and silence.
void speaker_on(uint16_t hertz);
void speaker_off();

// Waits a number of milliseconds.
void delay_ms(uint16_t milliseconds);

// Double-precision sine, cosine and square root.
double sine(double x);
double cosine(double x);
double square_root(double x);

}  // namespace pc
