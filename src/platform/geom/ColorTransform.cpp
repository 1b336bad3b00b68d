/*
 * Applies and combines per-channel multiply-and-add colour changes. The fields stay unrestricted
 * doubles, and rounding to 0..255 happens only when a packed colour is produced, by color() or
 * transformArgb().
 */
#include "platform/geom/ColorTransform.h"

#include <algorithm>
#include <cmath>

namespace platform::geom {

namespace {

// Non-finite values become 0, since rounding them has no defined result.
std::uint32_t clampOffset(double v) {
    return static_cast<std::uint32_t>(std::clamp(std::lround(std::isfinite(v) ? v : 0.0), 0L, 255L));
}

// Returns the channel already shifted back into place: 200 * 0.5 + 30 = 130.
std::uint32_t channel(std::uint32_t argb, int shift, double multiplier, double offset) {
    const double v = static_cast<double>((argb >> shift) & 0xFFu) * multiplier + offset;
    return clampOffset(v) << shift;
}

} // namespace

std::uint32_t ColorTransform::color() const {
    return (clampOffset(redOffset) << 16) | (clampOffset(greenOffset) << 8) | clampOffset(blueOffset);
}

// Zero multipliers drop the incoming colour so that the offsets alone remain; alpha keeps its
// settings.
void ColorTransform::setColor(std::uint32_t rgb) {
    redMultiplier = greenMultiplier = blueMultiplier = 0.0;
    redOffset = static_cast<double>((rgb >> 16) & 0xFFu);
    greenOffset = static_cast<double>((rgb >> 8) & 0xFFu);
    blueOffset = static_cast<double>(rgb & 0xFFu);
}

// Offsets come first because they need the multipliers from before the merge. With this at 2x + 10
// and inner at 0.5x + 20, the offset is 10 + 2 * 20 = 50 and the multiplier 1: 100 becomes 150, as
// it does in two steps.
void ColorTransform::concat(const ColorTransform& inner) {
    redOffset += redMultiplier * inner.redOffset;
    greenOffset += greenMultiplier * inner.greenOffset;
    blueOffset += blueMultiplier * inner.blueOffset;
    alphaOffset += alphaMultiplier * inner.alphaOffset;
    redMultiplier *= inner.redMultiplier;
    greenMultiplier *= inner.greenMultiplier;
    blueMultiplier *= inner.blueMultiplier;
    alphaMultiplier *= inner.alphaMultiplier;
}

// The alpha multiplier is left untested, so the identity passes too.
bool ColorTransform::isAlphaOnly() const {
    return redMultiplier == 1.0 && greenMultiplier == 1.0 && blueMultiplier == 1.0 && redOffset == 0.0 &&
           greenOffset == 0.0 && blueOffset == 0.0 && alphaOffset == 0.0;
}

std::uint32_t ColorTransform::transformArgb(std::uint32_t argb) const {
    return channel(argb, 24, alphaMultiplier, alphaOffset) | channel(argb, 16, redMultiplier, redOffset) |
           channel(argb, 8, greenMultiplier, greenOffset) | channel(argb, 0, blueMultiplier, blueOffset);
}

} // namespace platform::geom
