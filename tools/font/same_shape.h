// Code points that a console font may draw under another of the same shape.
#pragma once

namespace font {

// A code point of the same shape that fonts may have instead (the solid
// pointers as triangles, the no-break space as a space), or 0.
char32_t same_shape(char32_t code_point);

}  // namespace font
