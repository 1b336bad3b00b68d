/*
 * Scales a picture to a window by the scale mode, then shares the space left over on each axis by
 * the alignment letters.
 */
#include "platform/app/StagePlacement.h"

#include "platform/display/StageScaleMode.h"

#include <algorithm>

namespace platform::app {

namespace {

// The start letter wins if both are present. With a picture larger than the window, free is
// negative and centring crops both sides equally.
double offset(double free, std::string_view align, char start, char end) {
    if (align.find(start) != std::string_view::npos) {
        return 0;
    }
    return align.find(end) != std::string_view::npos ? free : free / 2;
}

} // namespace

geom::Rectangle StagePlacement::place(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight,
                                      std::string_view scaleMode, std::string_view align) {
    using display::StageScaleMode;
    const double pw = pictureWidth;
    const double ph = pictureHeight;
    const double ww = windowWidth;
    const double wh = windowHeight;
    double width = pw;
    double height = ph;
    if (scaleMode == StageScaleMode::EXACT_FIT) {
        width = ww;
        height = wh;
    } else if (scaleMode != StageScaleMode::NO_SCALE && pw > 0 && ph > 0) {
        // A 400x300 picture in a 1000x600 window has ratios 2.5 and 2: NO_BORDER gives 1000x750 at
        // y -75, the remaining modes 800x600 at x 100.
        const double fit =
            scaleMode == StageScaleMode::NO_BORDER ? std::max(ww / pw, wh / ph) : std::min(ww / pw, wh / ph);
        width = pw * fit;
        height = ph * fit;
    }
    return {offset(ww - width, align, 'L', 'R'), offset(wh - height, align, 'T', 'B'), width, height};
}

} // namespace platform::app
