// The real PC's primitives as inline assembly for g++ -m16: port I/O, the
// video window through FS (set to 0xA000 at start-up), and the BIOS and DOS
// interrupts. Every register an interrupt hands back is an output, so gcc
// never assumes it survived the call.
//
// The code runs in real mode with DS = ES = SS = CS; pointers are 32-bit
// values below 0x10000 whose low 16 bits are the offset in that segment.
#pragma once

#include <stdint.h>

namespace pc::dos {

inline uint16_t near_offset(const void* pointer) {
  return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(pointer));
}

inline void port_out8(uint16_t port, uint8_t value) {
  asm volatile("outb %0, %1" : : "a"(value), "Nd"(port));
}

inline void port_out16(uint16_t port, uint16_t value) {
  asm volatile("outw %0, %1" : : "a"(value), "Nd"(port));
}

inline uint8_t port_in8(uint16_t port) {
  uint8_t value;
  asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

// The offset is widened from 16 bits, so it can never leave the segment.
inline void video_store(uint16_t offset, uint8_t value) {
  asm volatile("movb %1, %%fs:(%0)" : : "r"(uint32_t{offset}), "q"(value));
}

inline uint8_t video_load(uint16_t offset) {
  uint8_t value;
  asm volatile("movb %%fs:(%1), %0" : "=q"(value) : "r"(uint32_t{offset}));
  return value;
}

// A byte of another segment, through GS.
inline uint8_t far_load(uint16_t segment, uint16_t offset) {
  uint8_t value;
  asm volatile("movw %w1, %%gs\n\tmovb %%gs:(%2), %0"
               : "=q"(value)
               : "r"(segment), "r"(uint32_t{offset}));
  return value;
}

// Interrupt 1Ah, functions 00h and 01h: the BIOS tick count since midnight
// (about 18.2 a second), which the DOS time of day is read from.
inline uint32_t int1a_ticks() {
  uint16_t ax = 0x0000;
  uint16_t cx;
  uint16_t dx;
  asm volatile("int $0x1A" : "+a"(ax), "=c"(cx), "=d"(dx) : : "cc");
  return uint32_t{cx} << 16 | dx;
}

inline void int1a_set_ticks(uint32_t ticks) {
  uint16_t ax = 0x0100;
  asm volatile("int $0x1A"
               : "+a"(ax)
               : "c"(static_cast<uint16_t>(ticks >> 16)), "d"(static_cast<uint16_t>(ticks))
               : "cc");
}

// Interrupt 10h, function 00h. Some BIOSes change more than AX, BP among
// them, so everything but the segment registers is given up.
inline void int10_set_mode(uint8_t mode) {
  uint16_t ax = mode;
  asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
               : "+a"(ax)
               :
               : "ebx", "ecx", "edx", "esi", "edi", "cc", "memory");
}

// Interrupt 16h, function 01h: ZF set when the buffer is empty.
inline bool int16_key_waiting() {
  uint16_t ax = 0x0100;
  bool empty;
  asm volatile("int $0x16" : "+a"(ax), "=@ccz"(empty) : : "cc");
  return !empty;
}

// Interrupt 16h, function 00h.
inline uint16_t int16_read_key() {
  uint16_t ax = 0x0000;
  asm volatile("int $0x16" : "+a"(ax) : : "cc");
  return ax;
}

// Interrupt 21h with a name in DS:DX and AX as given: open (3Dh) or create
// (3Ch, CX = attributes). Gives the handle, or the negative DOS error code.
inline int16_t int21_open(uint16_t ax, const char* name, uint16_t cx = 0) {
  bool failed;
  asm volatile("int $0x21"
               : "+a"(ax), "=@ccc"(failed)
               : "d"(near_offset(name)), "c"(cx)
               : "memory");
  return failed ? static_cast<int16_t>(-static_cast<int16_t>(ax)) : static_cast<int16_t>(ax);
}

// Interrupt 21h, function 3Fh (read) or 40h (write): bytes moved, 0 on error.
inline uint16_t int21_transfer(uint8_t function, int16_t handle, const void* buffer,
                               uint16_t count) {
  uint16_t ax = static_cast<uint16_t>(function << 8);
  bool failed;
  asm volatile("int $0x21"
               : "+a"(ax), "=@ccc"(failed)
               : "b"(handle), "c"(count), "d"(near_offset(buffer))
               : "memory");
  return failed ? 0 : ax;
}

// Interrupt 21h, function 3Eh.
inline void int21_close(int16_t handle) {
  uint16_t ax = 0x3E00;
  asm volatile("int $0x21" : "+a"(ax) : "b"(handle) : "cc", "memory");
}

// Interrupt 21h, function 0Bh: AL = FFh when a character is waiting.
inline bool int21_input_waiting() {
  uint16_t ax = 0x0B00;
  asm volatile("int $0x21" : "+a"(ax) : : "cc", "memory");
  return static_cast<uint8_t>(ax) != 0;
}

// Interrupt 21h, function 2Ch: CH:CL hours and minutes, DH:DL seconds and
// hundredths.
inline void int21_get_time(uint16_t& cx, uint16_t& dx) {
  uint16_t ax = 0x2C00;
  asm volatile("int $0x21" : "+a"(ax), "=c"(cx), "=d"(dx) : : "cc");
}

// Interrupt 21h, function 4Ch.
[[noreturn]] inline void int21_exit(uint8_t status) {
  asm volatile("int $0x21" : : "a"(static_cast<uint16_t>(0x4C00 | status)));
  __builtin_unreachable();
}

}  // namespace pc::dos
