/*
 * Supplies the complete base format and lays partial formats over it; merging onto a complete
 * format keeps it complete.
 */
#include "platform/text/TextFormat.h"

namespace platform::text {

TextFormat TextFormat::defaults() {
    return TextFormat("DejaVu Sans", 12.0, 0x000000u, false, false, false, TextFormatAlign::left, 0.0);
}

void TextFormat::mergeFrom(const TextFormat& over) {
    const auto take = [](auto& field, const auto& value) {
        // Tests presence, not value: bold set to false replaces true, and colour 0 (black)
        // replaces red.
        if (value) {
            field = value;
        }
    };
    take(font, over.font);
    take(size, over.size);
    take(color, over.color);
    take(bold, over.bold);
    take(italic, over.italic);
    take(underline, over.underline);
    take(align, over.align);
    take(leading, over.leading);
}

} // namespace platform::text
