#pragma once

#include "platform/display/Graphics.h"
#include "platform/text/Fwd.h"
#include "platform/text/TextFieldAutoSize.h"
#include "platform/text/TextFormat.h"

#include <memory>

namespace quorvent::gui::stats {

// What the statistics graphs share: their text fields and the line of a series of values.
class GraphDrawing {
public:
    GraphDrawing() = delete;

    // A field sized to its text, deaf to the pointer.
    static std::shared_ptr<platform::text::TextField> label(platform::text::TextFieldAutoSize autoSize,
                                                            const platform::text::TextFormat& format, double x,
                                                            double y);

    // Clears the drawing, then draws the values (oldest first) as one line: the newest at x = width, each
    // older one a step further left, a ratio of 0 at y = 0 and of 1 at y = -height. Each piece takes the
    // colour of the value it ends at, with alpha 0.7.
    template <class List, class Ratio, class Colour>
    static void drawSeries(platform::display::Graphics& graphics, const List& values, double width, double step,
                           double height, Ratio ratioOf, Colour colourOf) {
        graphics.clear();
        const auto count = static_cast<double>(values.size());
        double index = 0;
        for (const auto value : values) {
            const double ratio = ratioOf(static_cast<double>(value));
            graphics.lineStyle(1, colourOf(ratio), 0.7);
            const double x = width - step * (count - 1 - index);
            if (index == 0) {
                graphics.moveTo(x, -height * ratio);
            } else {
                graphics.lineTo(x, -height * ratio);
            }
            ++index;
        }
    }
};

} // namespace quorvent::gui::stats
