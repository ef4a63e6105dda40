/*
 * Gives a second code point to look up when a font lacks the first.
 */
#include "font/same_shape.h"

namespace font {

char32_t same_shape(char32_t code_point) {
  switch (code_point) {
    case 0x25BA:  // ►
      return 0x25B6;
    case 0x25C4:  // ◄
      return 0x25C0;
    case 0x00A0:  // no-break space
      return 0x0020;
    default:
      return 0;
  }
}

}  // namespace font
