#pragma once

#include "platform/display/Fwd.h"

namespace ui::util {

// Shows a smoothed bitmap snapshot of a display object in its place. The snapshot is a sibling Bitmap
// named after the object + "_bitmapCopy", just above it; the parent owns it and it is found again by
// name. Objects passed in must not be null.
class BitmapCacher {
public:
    BitmapCacher() = delete;

    // Takes the snapshot away; the object stays as it is (hidden after replace).
    static void remove(platform::display::DisplayObject& object);
    // Makes or redraws the snapshot, then hides the object.
    static void replace(platform::display::DisplayObject& object);
    // Draws the object, filters included, into a new bitmap data for `bitmap` and puts the bitmap over the
    // object. An area too small or too large for a bitmap data is not drawn: the bitmap then shows nothing.
    static void drawToBitmap(platform::display::DisplayObject& object, platform::display::Bitmap& bitmap);
};

} // namespace ui::util
