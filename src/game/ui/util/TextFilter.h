#pragma once

#include "platform/display/Fwd.h"

namespace ui::util {

// What the screens call to show a text field as a smoothed bitmap copy (see BitmapCacher). A null object
// is ignored.
class TextFilter {
public:
    TextFilter() = delete;

    static void apply(platform::display::DisplayObject* object);
    static void remove(platform::display::DisplayObject* object);
};

} // namespace ui::util
