#include "platform/display/StageChanges.h"

#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/PictureChanges.h"
#include "platform/filters/FilterChain.h"
#include "platform/geom/Matrix.h"

#include <algorithm>
#include <utility>

namespace platform::display {

bool StageChanges::holdsAMask(const DisplayObject& object) {
    if (object.maskOwner() != nullptr) {
        return true;
    }
    const DisplayObjectContainer* container = object.asContainer();
    return container != nullptr && std::any_of(container->children().begin(), container->children().end(),
                                               [](const auto& child) { return holdsAMask(*child); });
}

StageChanges::~StageChanges() {
    for (DisplayObject* object : m_changed) {
        object->m_changePending = false;
    }
}

void StageChanges::note(DisplayObject& object) {
    if (PictureChanges::painting()) {
        return;
    }
    // Later changes before the next picture pass through states never drawn: the first one's area is enough.
    if (object.m_changePending) {
        PictureChanges::notePlaced();
        return;
    }
    // What a mask lets through may change anywhere below its owner, and a mask need not be on the stage it shapes.
    if (shapesAMask(object)) {
        PictureChanges::note();
        return;
    }
    PictureChanges::notePlaced();
    if (StageChanges* changes = of(object)) {
        changes->changing(object);
    }
}

// An object is listed only while its stage's changes last: they let go of it when they go.
void StageChanges::leaving(DisplayObject& object) {
    if (object.m_changePending) {
        of(object)->forget(object);
    }
}

StageChanges* StageChanges::of(const DisplayObject& object) {
    return object.stage() != nullptr ? object.stage()->m_stageChanges : nullptr;
}

bool StageChanges::shapesAMask(const DisplayObject& object) {
    for (const DisplayObject* above = object.parent(); above != nullptr; above = above->parent()) {
        if (above->maskOwner() != nullptr) {
            return true;
        }
    }
    return holdsAMask(object);
}

void StageChanges::changing(DisplayObject& object) {
    m_area = m_area.unionWith(drawnArea(object));
    object.m_changePending = true;
    m_changed.push_back(&object);
}

void StageChanges::forget(DisplayObject& object) {
    object.m_changePending = false;
    std::erase(m_changed, &object);
}

std::optional<geom::Rectangle> StageChanges::take(const void* painter) {
    for (DisplayObject* object : m_changed) {
        m_area = m_area.unionWith(drawnArea(*object));
        object->m_changePending = false;
    }
    m_changed.clear();
    const geom::Rectangle area = std::exchange(m_area, {});
    if (std::exchange(m_painter, painter) != painter) {
        return std::nullopt;
    }
    return area;
}

// Placed as the renderer draws: from the root's content space, the root's own matrix, colour and visibility left
// out.
geom::Rectangle StageChanges::drawnArea(const DisplayObject& object) {
    geom::Matrix world;
    if (object.parent() != nullptr) {
        if (!object.visible()) {
            return {};
        }
        world = object.matrix();
        const DisplayObject* above = object.parent();
        for (; above->parent() != nullptr; above = above->parent()) {
            if (!above->visible()) {
                return {};
            }
            world.concat(above->toParentMatrix());
        }
        if (const auto& scroll = above->scrollRect()) {
            world.concat(geom::Matrix(1, 0, 0, 1, -scroll->x, -scroll->y));
        }
    }
    geom::Rectangle area = object.drawnBounds(world);
    for (const DisplayObject* above = object.parent(); above != nullptr; above = above->parent()) {
        area = filters::FilterChain::spread(above->filters(), area);
    }
    return area.pixelBounds();
}

} // namespace platform::display
