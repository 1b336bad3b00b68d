#pragma once

#include "platform/text/StyledText.h"
#include "platform/text/TextFormatAlign.h"

#include <optional>

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;

namespace platform::text {

// Styled text laid out by pango, with or without a width to wrap at. All layouts share one pango
// context without hinting, so sizes do not depend on where the text is drawn later.
class TextLayout {
public:
    TextLayout(const StyledText& content, std::optional<double> wrapWidth);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // Makes the shared context now. Pango reads the font configuration on a thread of its own from the
    // moment its font map exists, so a program that calls this at its start finds the fonts ready, or
    // nearly, by its first layout instead of waiting for all of it there. Layouts on this thread only.
    static void prepare();

    [[nodiscard]] double width() const { return m_width; }
    [[nodiscard]] double height() const { return m_height; }
    // From the first run; it holds for every line.
    [[nodiscard]] TextFormatAlign alignment() const { return m_align; }

    // Lines as laid out (1 for an empty text), and the top of a line (0-based), in pixels.
    [[nodiscard]] int lineCount() const;
    [[nodiscard]] double lineTop(int index) const;

    // Draws with the top-left of the layout at (x, y) of the context's user space.
    void show(cairo_t* cr, double x, double y) const;

private:
    PangoLayout* m_layout;
    TextFormatAlign m_align;
    double m_width = 0.0;
    double m_height = 0.0;
};

} // namespace platform::text
