// What each byte of code page 866 shows on a PC's text screen, as Unicode:
// the control bytes as the VGA's symbols (smileys, arrows, card suits), the
// rest as the code page's letters and box drawing.
#pragma once

#include <array>

namespace font {

extern const std::array<char32_t, 256> code_page_866_glyphs;

// A code point of the same shape that fonts may have instead (the solid
// pointers as triangles), or 0.
char32_t same_shape(char32_t code_point);

}  // namespace font
