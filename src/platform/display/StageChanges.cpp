#include "platform/display/StageChanges.h"

#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/filters/BitmapFilter.h"
#include "platform/geom/Matrix.h"

#include <algorithm>
#include <utility>

namespace platform::display {

namespace {

// Smoothing samples a pixel around what it draws, and strokes' joins and text's glyphs may reach a little
// past their bounds.
constexpr double margin = 4.0;

} // namespace

StageChanges::~StageChanges() {
    for (DisplayObject* object : m_changed) {
        object->m_changePending = false;
    }
}

// Later changes before the next picture pass through states never drawn: the first one's area is enough.
void StageChanges::changing(DisplayObject& object) {
    if (!object.m_changePending) {
        m_area = m_area.unionWith(drawnArea(object));
        object.m_changePending = true;
        m_changed.push_back(&object);
    }
}

void StageChanges::forget(DisplayObject& object) {
    if (object.m_changePending) {
        object.m_changePending = false;
        std::erase(m_changed, &object);
    }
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

geom::Rectangle StageChanges::drawnArea(const DisplayObject& object) {
    geom::Rectangle area = object.concatenatedMatrix().transformBounds(object.localBounds(true));
    if (area.isEmpty()) {
        return {};
    }
    for (const DisplayObject* drawn = &object; drawn != nullptr; drawn = drawn->parent()) {
        for (const auto& filter : drawn->filters()) {
            area = filter->affectedRect(area.pixelBounds());
        }
    }
    area.inflate(margin, margin);
    return area.pixelBounds();
}

} // namespace platform::display
