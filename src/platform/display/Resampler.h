#pragma once

#include "platform/display/Fwd.h"
#include "platform/geom/Fwd.h"

typedef union pixman_image pixman_image_t;

namespace platform::display {

// Paints an image through a matrix that scales, turns or skews it, each pixel of the picture sampled from the same
// place whatever part of the picture is painted and on whichever layer of it. (Cairo fits its fixed-point matrix to
// the middle of what it paints, so that the samples shift with the painted area.)
class Resampler {
public:
    // Paints `shown` (whole pixels of image, padded at its edges) through the context's matrix, smoothing and clip at
    // alpha. False, with nothing painted, for a matrix whose fixed-point form does not fit or pixels that cannot be
    // had.
    static bool paint(pixman_image_t* image, const geom::Rectangle& shown, const RenderContext& context, double alpha);
};

} // namespace platform::display
