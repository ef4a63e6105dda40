/*
 * Turns a 16-bit integer into decimal text and passes it to DOS in one write.
 */
#include "game/console.h"

namespace game {

void print_number(int16_t value) {
  char digits[6];
  unsigned count = 0;
  // 32 bits wide, so that -32768 can be negated.
  int32_t rest = value;
  const bool negative = rest < 0;
  if (negative) {
    rest = -rest;
  }
  do {
    digits[count++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  char text[7];
  uint16_t length = 0;
  if (negative) {
    text[length++] = '-';
  }
  while (count > 0) {
    text[length++] = digits[--count];
  }
  pc::dos_write_stdout(text, length);
}

}  // namespace game
