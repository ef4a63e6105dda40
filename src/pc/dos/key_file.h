// The key file the check program reads: a key script (src/host/script/)
// parsed on the host into fixed records, so the DOS side only reads them.
// The layout is the same for g++ -m16 and the host (both little-endian,
// 4-byte alignment for 32-bit fields).
#pragma once

#include <stdint.h>

namespace pc::dos::key_file {

inline constexpr char file_name[] = "KEYS.DAT";
inline constexpr char magic[4] = {'T', 'K', 'E', 'Y'};
inline constexpr uint32_t no_pass_limit = 0xFFFFFFFF;

struct header {
  char magic[4];
  uint32_t max_passes;  // stop when pass max_passes + 1 would begin
};

enum kind : uint8_t { key_down = 0, key_up = 1, raw_byte = 2, title_wait = 3 };

struct record {
  uint32_t pass;          // 0: during the title wait; N: when pass N begins
  uint32_t milliseconds;  // title_wait only
  uint8_t what;           // a kind
  uint8_t code;           // make code, or the raw byte
  uint8_t character;      // the character the BIOS stores with a key press
  uint8_t reserved;
};

static_assert(sizeof(header) == 8);
static_assert(sizeof(record) == 12);

// Exit statuses of the check program besides the game's own.
inline constexpr uint8_t stalled_status = 2;  // the title waits and no key will come
inline constexpr uint8_t bad_key_file_status = 3;
inline constexpr uint8_t dump_failed_status = 4;

}  // namespace pc::dos::key_file
