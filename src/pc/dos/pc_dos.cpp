// The functions of pc.h on the real PC, shared by TORMA.COM and the check
// program; the keyboard calls go to the input source that is linked in.
#include "pc/dos/hardware.h"
#include "pc/dos/input.h"
#include "pc/pc.h"

namespace pc {

namespace {

constexpr uint16_t keyboard_data_port = 0x60;
constexpr uint16_t speaker_control_port = 0x61;
constexpr uint16_t timer_channel_0_port = 0x40;
constexpr uint16_t timer_channel_2_port = 0x42;
constexpr uint16_t timer_command_port = 0x43;
constexpr uint32_t timer_hertz = 1193182;

// Channel 0's count, latched so that both bytes belong together.
uint16_t timer_count() {
  dos::port_out8(timer_command_port, 0x00);
  const uint8_t low = dos::port_in8(timer_channel_0_port);
  const uint8_t high = dos::port_in8(timer_channel_0_port);
  return static_cast<uint16_t>(high << 8 | low);
}

// Counts channel 0 steps per input clock: the BIOS runs it as a square wave
// (mode 3), which counts down by two; a rate generator counts by one.
uint8_t timer_step() {
  static uint8_t step = 0;
  if (step == 0) {
    dos::port_out8(timer_command_port, 0xE2);  // read back channel 0's status
    const uint8_t status = dos::port_in8(timer_channel_0_port);
    step = ((status >> 1) & 3) == 3 ? 2 : 1;
  }
  return step;
}

}  // namespace

void out_byte(uint16_t port, uint8_t value) {
  dos::port_out8(port, value);
}

void out_word(uint16_t port, uint16_t value) {
  dos::port_out16(port, value);
}

uint8_t in_byte(uint16_t port) {
  if (port == keyboard_data_port) {
    return dos::keyboard_port();
  }
  return dos::port_in8(port);
}

void write_video(uint16_t offset, uint8_t value) {
  dos::video_store(offset, value);
}

void bios_set_video_mode(uint8_t mode) {
  dos::int10_set_mode(mode);
  dos::video_mode_was_set();
}

bool bios_key_waiting() {
  return dos::bios_key_waiting();
}

uint16_t bios_read_key() {
  return dos::bios_read_key();
}

int16_t dos_open(const char* file_name) {
  return dos::int21_open(0x3D00, file_name);
}

uint16_t dos_read(int16_t handle, void* buffer, uint16_t count) {
  return dos::int21_transfer(0x3F, handle, buffer, count);
}

void dos_close(int16_t handle) {
  dos::int21_close(handle);
}

void dos_write_stdout(const char* bytes, uint16_t count) {
  dos::int21_transfer(0x40, 1, bytes, count);
}

bool dos_input_waiting() {
  return dos::dos_input_waiting();
}

time_of_day dos_get_time() {
  uint16_t cx;
  uint16_t dx;
  dos::int21_get_time(cx, dx);
  dos::time_was_read();
  return {static_cast<uint8_t>(cx >> 8), static_cast<uint8_t>(cx), static_cast<uint8_t>(dx >> 8),
          static_cast<uint8_t>(dx)};
}

void dos_exit(uint8_t status) {
  dos::int21_exit(status);
}

void speaker_on(uint16_t hertz) {
  // Channel 2 as a square wave; a divisor of 0 is the lowest tone, 65536.
  const uint32_t divisor = hertz > timer_hertz / 65536 ? timer_hertz / hertz : 0;
  dos::port_out8(timer_command_port, 0xB6);
  dos::port_out8(timer_channel_2_port, static_cast<uint8_t>(divisor));
  dos::port_out8(timer_channel_2_port, static_cast<uint8_t>(divisor >> 8));
  dos::port_out8(speaker_control_port, dos::port_in8(speaker_control_port) | 0x03);
}

void speaker_off() {
  dos::port_out8(speaker_control_port, dos::port_in8(speaker_control_port) & 0xFC);
}

// Sums channel 0's steps until the time has passed: 1193.182 input clocks a
// millisecond. The channel wraps every 65536 steps (at least 27 ms), far
// longer than one round of this loop.
void delay_ms(uint16_t milliseconds) {
  const uint32_t clocks = uint32_t{milliseconds} * 1193 + uint32_t{milliseconds} * 182 / 1000;
  const uint32_t steps = clocks * timer_step();
  uint32_t passed = 0;
  uint16_t last = timer_count();
  while (passed < steps) {
    const uint16_t now = timer_count();
    passed += static_cast<uint16_t>(last - now);
    last = now;
  }
}

// The x87 keeps results in 80 bits; each is stored as a double and loaded
// again, so the caller computes with the value glibc would give. Precision
// control (53 bits, set at start-up) rounds the arithmetic the same way.
double sine(double x) {
  double result;
  asm("fsin\n\tfstpl %0" : "=m"(result) : "t"(x) : "st");
  return result;
}

double cosine(double x) {
  double result;
  asm("fcos\n\tfstpl %0" : "=m"(result) : "t"(x) : "st");
  return result;
}

double square_root(double x) {
  double result;
  asm("fsqrt\n\tfstpl %0" : "=m"(result) : "t"(x) : "st");
  return result;
}

}  // namespace pc
