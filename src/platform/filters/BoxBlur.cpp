/*
 * Blurs an 8-bit plane with a sliding-window average, in place. A box blur separates into rows and
 * columns, so blur() alternates a horizontal and a vertical run and repeats the pair for a
 * smoother falloff. pass() serves both directions through its step arguments, and one scratch line
 * is shared by all the runs.
 */
#include "platform/filters/BoxBlur.h"

#include <algorithm>
#include <cmath>

namespace platform::filters {

// The negated test also sends NaN to 0. Halves are cut off, so 5 gives 2 and 1 gives 0; the cap at
// 255 makes 127 the largest radius.
int BoxBlur::radius(double blur) {
    if (!(blur > 0.0)) {
        return 0;
    }
    return static_cast<int>(std::min(blur, 255.0) / 2.0);
}

void BoxBlur::blur(std::vector<std::uint8_t>& plane, int width, int height, int radiusX, int radiusY, int passes) {
    std::vector<std::uint8_t> scratch(static_cast<std::size_t>(std::max(width, height)));
    for (int i = 0; i < passes; ++i) {
        if (radiusX > 0) {
            pass(plane, height, width, 1, width, radiusX, scratch);
        }
        if (radiusY > 0) {
            // Columns are lines here: samples lie one row (width) apart and neighbouring lines one
            // byte apart.
            pass(plane, width, height, width, 1, radiusY, scratch);
        }
    }
}

// Blurs `count` lines of `length` samples; samples of a line are `step` apart, lines `lineStep` apart.
void BoxBlur::pass(std::vector<std::uint8_t>& plane, int count, int length, int step, int lineStep, int radius,
                   std::vector<std::uint8_t>& scratch) {
    const std::uint32_t window = static_cast<std::uint32_t>(2 * radius + 1);
    for (int line = 0; line < count; ++line) {
        std::uint8_t* base = plane.data() + static_cast<std::ptrdiff_t>(line) * lineStep;
        const auto at = [&](int i) -> std::uint32_t {
            return (i >= 0 && i < length) ? base[static_cast<std::ptrdiff_t>(i) * step] : 0u;
        };
        // Starts with the window centred on sample 0; the positions left of the line add zero.
        std::uint32_t sum = 0;
        for (int i = -radius; i <= radius; ++i) {
            sum += at(i);
        }
        for (int i = 0; i < length; ++i) {
            // Adding half the window rounds to nearest: a sum of 11 over 3 samples gives 12 / 3 =
            // 4. The result waits in scratch because later steps still subtract the original
            // samples from the sum.
            scratch[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((sum + window / 2) / window);
            sum += at(i + radius + 1);
            sum -= at(i - radius);
        }
        for (int i = 0; i < length; ++i) {
            base[static_cast<std::ptrdiff_t>(i) * step] = scratch[static_cast<std::size_t>(i)];
        }
    }
}

} // namespace platform::filters
