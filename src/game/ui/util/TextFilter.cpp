/*
 * Stops null pointers here, so that BitmapCacher, which takes its objects by reference, is reached
 * only with a real one.
 */
#include "game/ui/util/TextFilter.h"

#include "game/ui/util/BitmapCacher.h"

namespace ui::util {

void TextFilter::apply(platform::display::DisplayObject* object) {
    if (object != nullptr) {
        BitmapCacher::replace(*object);
    }
}

void TextFilter::remove(platform::display::DisplayObject* object) {
    if (object != nullptr) {
        BitmapCacher::remove(*object);
    }
}

} // namespace ui::util
