#include "platform/display/PictureChanges.h"

#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"

namespace platform::display {

std::uint64_t PictureChanges::s_count = 0;
std::uint64_t PictureChanges::s_unplaced = 0;
int PictureChanges::s_painting = 0;

void PictureChanges::note(DisplayObject& object) {
    if (s_painting != 0) {
        return;
    }
    ++s_count;
    // What a mask lets through may change anywhere below it, and a mask need not be on the stage it shapes.
    for (const DisplayObject* drawn = &object; drawn != nullptr; drawn = drawn->parent()) {
        if (drawn->maskOwner() != nullptr) {
            ++s_unplaced;
            return;
        }
    }
    if (auto* stage = dynamic_cast<Stage*>(object.stage())) {
        stage->changes().changing(object);
    }
}

} // namespace platform::display
