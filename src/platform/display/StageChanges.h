#pragma once

#include "platform/display/Fwd.h"
#include "platform/geom/Rectangle.h"

#include <optional>
#include <utility>
#include <vector>

namespace platform::display {

// Where a stage's picture may have changed since it was last painted: where each object changed on it was drawn
// before its first change, and where it is drawn when the picture is painted again. A change that moves or
// reshapes a mask, wherever the mask is held, may show anywhere: it is counted as such.
class StageChanges {
public:
    StageChanges() = default;
    ~StageChanges();
    StageChanges(const StageChanges&) = delete;
    StageChanges& operator=(const StageChanges&) = delete;

    // Before object changes what it draws: counts the change (PictureChanges) and places it on the object's stage.
    static void note(DisplayObject& object);
    // Sets a drawn property of object, a change only when the value differs.
    template <class Field, class Value>
    static void assign(DisplayObject& object, Field& field, Value&& value) {
        if (field != value) {
            note(object);
            field = std::forward<Value>(value);
        }
    }
    // Before object leaves its stage: where it was drawn is already kept, where it goes is no business of this one.
    static void leaving(DisplayObject& object);

    // The area changed since painter last took it, in the stage's pixels, and starts again; null when another
    // painter took it since.
    std::optional<geom::Rectangle> take(const void* painter);

private:
    // Where object's pixels can be on its stage's picture: its drawing and its descendants', spread by its own and
    // its ancestors' filters. Empty where it shows nothing.
    [[nodiscard]] static geom::Rectangle drawnArea(const DisplayObject& object);
    // The changes of the object's stage; null off any stage.
    [[nodiscard]] static StageChanges* of(const DisplayObject& object);
    void changing(DisplayObject& object);
    void forget(DisplayObject& object);
    // Whether object is a mask, lies inside one or holds one below it.
    [[nodiscard]] static bool shapesAMask(const DisplayObject& object);
    // Whether object or one below it is a mask.
    [[nodiscard]] static bool holdsAMask(const DisplayObject& object);

    geom::Rectangle m_area;
    const void* m_painter = nullptr;
    std::vector<DisplayObject*> m_changed;
};

} // namespace platform::display
