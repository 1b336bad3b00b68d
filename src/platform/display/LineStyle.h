#pragma once

#include <cstdint>

namespace platform::display {

enum class LineScaleMode {
    normal, // the stroke grows and shrinks with the object
    none,   // the stroke keeps its thickness in device pixels
};

enum class CapsStyle { none, round, square };

enum class JointStyle { round, bevel, miter };

// How Graphics strokes lines; thickness 0 is the thinnest line the device draws.
struct LineStyle {
    double thickness = 0.0;
    std::uint32_t color = 0;
    double alpha = 1.0;
    bool pixelHinting = false;
    LineScaleMode scaleMode = LineScaleMode::normal;
    CapsStyle caps = CapsStyle::round;
    JointStyle joints = JointStyle::round;
    double miterLimit = 3.0;
};

} // namespace platform::display
