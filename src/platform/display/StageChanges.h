#pragma once

#include "platform/display/Fwd.h"
#include "platform/geom/Rectangle.h"

#include <optional>
#include <vector>

namespace platform::display {

// Where a stage's picture may have changed since it was last painted, from the changes placed on it
// (PictureChanges::note of an object on it): where each changed object was drawn before its first change,
// and where it is drawn when the picture is painted again.
class StageChanges {
public:
    StageChanges() = default;
    ~StageChanges();
    StageChanges(const StageChanges&) = delete;
    StageChanges& operator=(const StageChanges&) = delete;

    // Before object, on this stage, changes.
    void changing(DisplayObject& object);
    // The object leaves the stage: where it was drawn is already kept.
    void forget(DisplayObject& object);
    // The area changed since painter last took it, in the stage's pixels, and starts again; null when another
    // painter took it since.
    std::optional<geom::Rectangle> take(const void* painter);

private:
    // Where the object's pixels can be, grown by the filters that spread them.
    static geom::Rectangle drawnArea(const DisplayObject& object);

    geom::Rectangle m_area;
    const void* m_painter = nullptr;
    std::vector<DisplayObject*> m_changed;
};

} // namespace platform::display
