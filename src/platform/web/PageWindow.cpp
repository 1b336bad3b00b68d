#include "platform/web/PageWindow.h"

#include "platform/display/BitmapData.h"
#include "platform/web/Browser.h"
#include "platform/web/PageDrawn.h"
#include "platform/web/PrivateDisplay.h"

#include <sys/random.h>
#include <algorithm>
#include <cstdint>

namespace platform::web {

namespace {
// The size a page's window is made at: as small as the browser makes one. Its corner lies at a place drawn at
// random that keeps it whole on the screen (the browser would move it otherwise) and away from the pointer's
// corner: no other window is likely to lie just there.
constexpr int madeWidth = 500;
constexpr int madeHeight = 300;

int drawnPlace(int range) {
    std::uint32_t drawn = 0;
    const bool given = ::getrandom(&drawn, sizeof drawn, 0) == static_cast<ssize_t>(sizeof drawn);
    return 1 + (given ? static_cast<int>(drawn % static_cast<std::uint32_t>(range)) : 0);
}
} // namespace

PageWindow::PageWindow(std::weak_ptr<DisplayConnection> display)
    : m_display(std::move(display)),
      m_made{drawnPlace(PrivateDisplay::width - madeWidth), drawnPlace(PrivateDisplay::height - madeHeight), madeWidth,
             madeHeight} {}

nlohmann::json PageWindow::placement() const {
    return {{"left", m_made.x}, {"top", m_made.y}, {"width", m_made.width}, {"height", m_made.height}};
}

void PageWindow::open(Browser& browser, const std::string& targetId, const std::string& sessionId) {
    m_browser = browser.shared_from_this();
    m_sessionId = sessionId;
    // As a headless browser's pages are: each focused, whatever window the display has in front.
    browser.send("Emulation.setFocusEmulationEnabled", {{"enabled", true}}, sessionId);
    // Found on the display where the browser says it made it, which is where it was asked to.
    browser.send("Browser.getWindowForTarget", {{"targetId", targetId}}, {}, this,
                 [this](const DevToolsMessage& answer) {
                     const auto window = DevToolsMessage::integerOf(answer.result, "windowId");
                     const auto& bounds = DevToolsMessage::memberOf(answer.result, "bounds");
                     const auto left = DevToolsMessage::integerOf(bounds, "left");
                     const auto top = DevToolsMessage::integerOf(bounds, "top");
                     const auto width = DevToolsMessage::integerOf(bounds, "width");
                     const auto height = DevToolsMessage::integerOf(bounds, "height");
                     const auto browser = m_browser.lock();
                     if (!window || !left || !top || !width || !height || !browser) {
                         return;
                     }
                     m_made = {static_cast<int>(*left), static_cast<int>(*top), static_cast<int>(*width),
                               static_cast<int>(*height)};
                     browser->send("Browser.setWindowBounds",
                                   {{"windowId", *window}, {"bounds", {{"windowState", "fullscreen"}}}}, {}, this,
                                   [this](const DevToolsMessage& done) { m_fullScreen = !done.error; });
                 });
}

PageWindow::~PageWindow() {
    if (const auto display = m_display.lock(); display && m_changes != 0) {
        display->unfollow(m_changes);
    }
}

void PageWindow::resize(Size size) {
    if (size == m_size) {
        return;
    }
    m_size = size;
    settle();
}

void PageWindow::settle() {
    const std::uint64_t asked = ++m_sizes;
    const auto display = m_display.lock();
    if (display && m_window != 0 && m_size) {
        display->resize(m_window, {static_cast<int>(m_size->first), static_cast<int>(m_size->second)});
    }
    if (const auto browser = m_browser.lock()) {
        PageDrawn::ask(*browser, m_sessionId, this, [this, asked](bool) {
            if (asked == m_sizes) {
                m_drawnSize = asked;
                m_readWhole = true;
            }
        });
    }
}

void PageWindow::show(bool shown) {
    if (shown && !m_shown) {
        m_readWhole = true;
    }
    m_shown = shown;
}

void PageWindow::clear() {
    m_picture.reset();
}

bool PageWindow::find(DisplayConnection& display) {
    if (m_window != 0) {
        return true;
    }
    // Until then the window shows the browser's bars, and may not be found where it was made.
    if (!m_fullScreen) {
        return false;
    }
    m_window = display.windowAt(m_made.x, m_made.y, {m_made.width, m_made.height});
    if (m_window == 0) {
        return false;
    }
    m_changes = display.follow(m_window);
    settle();
    return true;
}

// The whole window once the page has drawn at its size, then what changed.
std::optional<DisplayConnection::Area> PageWindow::toRead(DisplayConnection& display) {
    const DisplayConnection::Area whole{0, 0, static_cast<int>(m_size->first), static_cast<int>(m_size->second)};
    if (m_readWhole) {
        m_readWhole = false;
        // Taken, so that the server tells of the changes after this reading.
        display.changed(m_changes);
        return whole;
    }
    const auto changed = display.changed(m_changes);
    if (!changed) {
        return std::nullopt;
    }
    const int right = std::min(changed->x + changed->width, whole.width);
    const int bottom = std::min(changed->y + changed->height, whole.height);
    const int left = std::max(changed->x, 0);
    const int top = std::max(changed->y, 0);
    if (right <= left || bottom <= top) {
        return std::nullopt;
    }
    return DisplayConnection::Area{left, top, right - left, bottom - top};
}

std::shared_ptr<const display::BitmapData> PageWindow::picture() {
    const auto display = m_display.lock();
    if (!m_shown || !m_size || !display || display->broken() || !find(*display) || m_drawnSize != m_sizes) {
        return m_picture;
    }
    const auto area = toRead(*display);
    if (!area) {
        return m_picture;
    }
    const int width = static_cast<int>(m_size->first);
    const int height = static_cast<int>(m_size->second);
    // Another object than the picture before, which the stage may still hold: its copy, changed where the page
    // changed, or read whole.
    const bool partly = m_picture && m_picture->width() == width && m_picture->height() == height;
    std::shared_ptr<display::BitmapData> next =
        partly ? m_picture->clone() : display::BitmapData::create(width, height, false);
    if (next && display->read(m_window, partly ? *area : DisplayConnection::Area{0, 0, width, height}, *next)) {
        m_picture = std::move(next);
    }
    return m_picture;
}

} // namespace platform::web
