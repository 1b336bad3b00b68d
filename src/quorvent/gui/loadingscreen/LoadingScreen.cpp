/*
 * Holds a display object and a progress function, and manages the screen's place in the display
 * tree. Construction only stores the two; init records the viewport and makes the content a child,
 * and deleteContent undoes the latter. The viewport is only stored here, not applied to the
 * content.
 */
#include "quorvent/gui/loadingscreen/LoadingScreen.h"

#include "platform/display/Stage.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

namespace quorvent::gui::loadingscreen {

using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;
using platform::display::Stage;

namespace {

// The stage's sides; 0 and a warning when the application has no stage yet.
std::pair<double, double> stageSize() {
    const Stage* stage = Stage::current();
    if (stage == nullptr) {
        monitoring::Monitoring::log(monitoring::Criticality::warning,
                                    "LoadingScreen has no stage to take its size from: it uses 0.", "loading");
        return {0.0, 0.0};
    }
    return {stage->stageWidth(), stage->stageHeight()};
}

} // namespace

LoadingScreen::LoadingScreen(std::shared_ptr<DisplayObject> display, UpdateFunction updateFunc)
    : m_updateFunc(std::move(updateFunc)), m_display(std::move(display)) {}

void LoadingScreen::update(double progress, std::optional<std::string_view> message) {
    // Calling an empty std::function would throw, so a screen without one ignores the progress.
    if (m_updateFunc) {
        m_updateFunc(progress, message);
    }
}

void LoadingScreen::setViewport(double width, double height) {
    // Each side is replaced on its own: -1 by 300 on an 800 by 600 stage gives 800 by 300. The
    // stage is asked for only when a side is negative, so explicit sizes work without one and log
    // no warning.
    if (width < 0 || height < 0) {
        const auto [stageWidth, stageHeight] = stageSize();
        width = width < 0 ? stageWidth : width;
        height = height < 0 ? stageHeight : height;
    }
    m_viewportX = width;
    m_viewportY = height;
}

DisplayObjectContainer* LoadingScreen::removeFromContainer() {
    // The parent is read before the removal, which clears it. The container may hold the last
    // shared pointer to this screen, so no member is used after removeChild.
    DisplayObjectContainer* container = parent();
    if (container != nullptr) {
        container->removeChild(this);
    }
    return container;
}

void LoadingScreen::init(double width, double height) {
    setViewport(width, height);
    if (m_display != nullptr) {
        addChild(m_display);
    }
}

// A second call does nothing, as the pointer is null by then. The progress function stays, and
// update still calls it.
void LoadingScreen::deleteContent() {
    if (m_display != nullptr) {
        removeChild(m_display.get());
        m_display = nullptr;
    }
}

void LoadingScreen::addToContainer(DisplayObjectContainer& container) {
    // The lock gives null where shared_from_this would throw, for instance for a screen on the
    // stack or one still in its constructor.
    const auto self = weak_from_this().lock();
    if (self == nullptr) {
        monitoring::Monitoring::log(monitoring::Criticality::warning,
                                    "LoadingScreen not held by a shared pointer cannot join a container.", "loading");
        return;
    }
    container.addChild(self);
}

// Call this before init: it only swaps the stored values, and neither adds the new content to the
// screen nor takes the old one off.
void LoadingScreen::setContent(std::shared_ptr<DisplayObject> display, UpdateFunction updateFunc) {
    m_display = std::move(display);
    m_updateFunc = std::move(updateFunc);
}

} // namespace quorvent::gui::loadingscreen
