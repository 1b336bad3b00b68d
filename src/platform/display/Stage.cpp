/*
 * Ties the display tree's root to the main loop and to the state that surrounds the picture: size,
 * alignment, colour, focus and overlays. The constructor registers a frame listener that turns
 * each loop frame into a broadcast, and the destructor removes it. Setters that alter the
 * picture's size, colour or overlays report to PictureChanges, and do so only for a real
 * difference.
 */
#include "platform/display/Stage.h"

#include "platform/display/PictureChanges.h"
#include "platform/display/StageAlign.h"
#include "platform/display/StageOverlay.h"
#include "platform/events/Event.h"
#include "platform/utils/PropertyTable.h"

#include <algorithm>

namespace platform::display {

namespace {
// Not owned: set by the first stage made while it is null, and cleared only by that stage's
// destructor.
Stage* s_current = nullptr;
} // namespace

Stage::Stage(MainLoop& loop) : m_loop(loop) {
    becomeStage(m_changes);
    if (s_current == nullptr) {
        s_current = this;
    }
    m_frameListener = m_loop.addEnterFrame([] {
        events::Event event(events::Event::ENTER_FRAME);
        broadcast(event);
    });
}

Stage::~Stage() {
    m_loop.removeEnterFrame(m_frameListener);
    if (s_current == this) {
        s_current = nullptr;
    }
}

Stage* Stage::current() {
    return s_current;
}

bool Stage::setSize(int width, int height) {
    if (width < 0 || height < 0) {
        return false;
    }
    if (width != m_width || height != m_height) {
        // Size and change note come before the event, so that a resize listener already reads the
        // new size.
        m_width = width;
        m_height = height;
        PictureChanges::note();
        events::Event event(events::Event::RESIZE);
        dispatchEvent(event);
    }
    return true;
}

void Stage::setAlign(std::string_view align) {
    m_align = StageAlign::normalize(align);
}

bool Stage::setScaleMode(std::string_view mode) {
    if (!StageScaleMode::isKnown(mode)) {
        return false;
    }
    m_scaleMode = mode;
    return true;
}

void Stage::setColor(std::uint32_t rgb) {
    // Drops the top byte, so 0xFF336699 is kept as 0x336699.
    PictureChanges::assign(m_color, rgb & 0xFFFFFFu);
}

void Stage::setActive(bool active) {
    if (active == m_active) {
        return;
    }
    // Stored before the broadcast: a listener sees the new state, and setting the same value again
    // from there returns at once.
    m_active = active;
    events::Event event(active ? events::Event::ACTIVATE : events::Event::DEACTIVATE);
    broadcast(event);
}

void Stage::addOverlay(StageOverlay& overlay) {
    if (std::find(m_overlays.begin(), m_overlays.end(), &overlay) == m_overlays.end()) {
        // Finds the first overlay made after this one and inserts before it, keeping the list
        // sorted by made(): with 1 and 3 present, 2 goes between them.
        const auto later =
            std::upper_bound(m_overlays.begin(), m_overlays.end(), overlay.made(),
                             [](std::uint64_t made, const StageOverlay* other) { return made < other->made(); });
        m_overlays.insert(later, &overlay);
        PictureChanges::note();
    }
}

void Stage::removeOverlay(const StageOverlay& overlay) {
    if (std::erase(m_overlays, &overlay) > 0) {
        PictureChanges::note();
    }
}

std::optional<utils::PropertyValue> Stage::getPublicProperty(std::string_view name) const {
    using utils::PropertyValue;
    // Built on the first call and shared by all stages, since each reader takes its stage as an
    // argument.
    static const auto table =
        utils::PropertyTable<Stage>()
            .add("frameRate", [](const Stage& s) { return PropertyValue(s.frameRate()); })
            .add("stageWidth", [](const Stage& s) { return PropertyValue(static_cast<double>(s.stageWidth())); })
            .add("stageHeight", [](const Stage& s) { return PropertyValue(static_cast<double>(s.stageHeight())); });
    if (auto own = table.read(*this, name)) {
        return own;
    }
    return DisplayObjectContainer::getPublicProperty(name);
}

} // namespace platform::display
