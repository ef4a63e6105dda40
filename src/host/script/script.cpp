/*
 * Looks keys up in a fixed table built on first use; character_for scans it by make code, so
 * arrows and unlisted codes both give 0.
 */
#include "host/script/script.h"

namespace host {

const std::vector<key_name>& named_keys() {
  static const std::vector<key_name> keys = {
      {"esc", 0x01, 0x1B},  {"left", 0x4B, 0x00},  {"right", 0x4D, 0x00}, {"up", 0x48, 0x00},
      {"down", 0x50, 0x00}, {"space", 0x39, 0x20}, {"enter", 0x1C, 0x0D},
  };
  return keys;
}

uint8_t character_for(uint8_t make_code) {
  for (const key_name& key : named_keys()) {
    if (key.make_code == make_code) {
      return key.character;
    }
  }
  return 0;
}

}  // namespace host
