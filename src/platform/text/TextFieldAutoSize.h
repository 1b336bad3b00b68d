#pragma once

namespace platform::text {

// How a text field fits its box to its text: none keeps the box; the others set the height to the
// text and, without word wrap, the width too, keeping the left edge, the centre or the right edge.
enum class TextFieldAutoSize { none, left, center, right };

} // namespace platform::text
