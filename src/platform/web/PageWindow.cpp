#include "platform/web/PageWindow.h"

#include "platform/Diagnostics.h"
#include "platform/display/BitmapData.h"
#include "platform/ecma/FormatText.h"
#include "platform/web/Browser.h"
#include "platform/web/PageViewport.h"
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
// A window that shows more than its page is looked at again this often, and said to after a while.
constexpr std::chrono::milliseconds lookAgainAfter{250};
constexpr std::chrono::seconds unfitTold{2};

int drawnPlace(int range) {
    std::uint32_t drawn = 0;
    const bool given = ::getrandom(&drawn, sizeof drawn, 0) == static_cast<ssize_t>(sizeof drawn);
    return 1 + (given ? static_cast<int>(drawn % static_cast<std::uint32_t>(range)) : 0);
}
} // namespace

PageWindow::PageWindow(std::weak_ptr<DisplayConnection> display, MainLoop& loop, std::function<void()> fitting)
    : m_display(std::move(display)),
      m_fitting(std::move(fitting)),
      m_made{drawnPlace(PrivateDisplay::width - madeWidth), drawnPlace(PrivateDisplay::height - madeHeight), madeWidth,
             madeHeight},
      m_loop(loop) {}

nlohmann::json PageWindow::placement() const {
    // Full-screen from the start: the browser never draws its bars in it as it would before a later change.
    return {{"left", m_made.x},
            {"top", m_made.y},
            {"width", m_made.width},
            {"height", m_made.height},
            {"windowState", "fullscreen"}};
}

void PageWindow::open(Browser& browser, const std::string& targetId, const std::string& sessionId) {
    m_browser = browser.shared_from_this();
    m_sessionId = sessionId;
    m_targetId = targetId;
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
                     if (!window || !left || !top || !width || !height) {
                         return;
                     }
                     m_windowId = *window;
                     m_made = {static_cast<int>(*left), static_cast<int>(*top), static_cast<int>(*width),
                               static_cast<int>(*height)};
                     if (DevToolsMessage::textOf(bounds, "windowState") != "fullscreen") {
                         fullScreen();
                         return;
                     }
                     m_fullScreen = true;
                     // Sized before the page's first address, the page opens at its size.
                     if (const auto display = m_display.lock(); display && !display->broken()) {
                         find(*display);
                     }
                 });
}

void PageWindow::fullScreen() {
    if (const auto browser = m_browser.lock(); browser && m_windowId != 0) {
        browser->send("Browser.setWindowBounds",
                      {{"windowId", m_windowId}, {"bounds", {{"windowState", "fullscreen"}}}}, {}, this,
                      [this](const DevToolsMessage& done) { m_fullScreen = m_fullScreen || !done.error; });
    }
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
    // Found now, the window is sized (settled) as it is found.
    if (const auto display = m_display.lock(); display && !display->broken() && m_window == 0 && find(*display)) {
        return;
    }
    settle();
}

void PageWindow::settle() {
    const std::uint64_t asked = ++m_sizes;
    m_lookAgain.reset();
    const auto display = m_display.lock();
    const auto browser = m_browser.lock();
    if (!display || m_window == 0 || !m_size || !browser) {
        return;
    }
    display->resize(m_window, {static_cast<int>(m_size->first), static_cast<int>(m_size->second)});
    PageViewport::ask(*browser, m_sessionId, m_targetId, this,
                      [this, asked](const std::optional<Size>& viewport) { onViewport(asked, viewport); });
}

// The window is read once the page's viewport fills it at the size asked for; otherwise it is looked at again a
// moment later, asked to be full-screen again (the browser may have left it), and said to after a while.
void PageWindow::onViewport(std::uint64_t asked, const std::optional<Size>& viewport) {
    const auto display = m_display.lock();
    if (asked != m_sizes || !display || !m_size) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // A document replaced meanwhile tells nothing of the window: its successor is asked at the next picture.
    if (!viewport) {
        m_lookAgain = now;
        return;
    }
    const Size window = display->size(m_window).value_or(std::pair(0, 0));
    const auto near = [](long a, long b) { return a - b <= 1 && b - a <= 1; };
    if (window == *m_size && near(viewport->first, m_size->first) && near(viewport->second, m_size->second)) {
        m_drawnSize = asked;
        awaitRedrawn();
        m_unfitSince.reset();
        m_unfitTold = false;
        m_fitting();
        return;
    }
    m_lookAgain = now + lookAgainAfter;
    m_unfitSince = m_unfitSince.value_or(now);
    if (!m_unfitTold && now - *m_unfitSince >= unfitTold) {
        m_unfitTold = true;
        Diagnostics::write("warning",
                           ecma::formatText("a page's window shows more than its document ({} x {} in {} x {}): its "
                                            "last picture stays shown",
                                            viewport->first, viewport->second, window.first, window.second),
                           "webview");
    }
    fullScreen();
}

void PageWindow::viewportChanged() {
    settle();
}

void PageWindow::show(bool shown) {
    if (shown == m_shown) {
        return;
    }
    m_shown = shown;
    ++m_turns;
    if (shown) {
        awaitRedrawn();
    }
}

void PageWindow::clear() {
    m_picture.reset();
    m_read.reset();
    ++m_turns;
}

void PageWindow::changed() {
    read();
}

void PageWindow::dialogOpened() {
    ++m_turns;
    ++m_redraws;
    m_dialogOpen = true;
    m_redrawn = false;
    m_read = m_picture;
}

void PageWindow::dialogClosed() {
    m_dialogOpen = false;
    awaitRedrawn();
}

// The browser takes its picture of the page's view, the window's drawing around the page's own, once the page has
// drawn a frame asked for now and that frame has reached the window: by its answer the window holds the page's
// drawing of now, not a document before it, a size before it nor the box of a dialog closed. A dialog told
// meanwhile keeps the window unread.
void PageWindow::awaitRedrawn() {
    m_redrawn = false;
    const std::uint64_t asked = ++m_redraws;
    const auto browser = m_browser.lock();
    if (m_dialogOpen || !browser) {
        return;
    }
    browser->send("Page.captureScreenshot", {{"fromSurface", false}, {"format", "jpeg"}, {"quality", 1}}, m_sessionId,
                  this, [this, asked](const DevToolsMessage&) {
                      if (asked == m_redraws) {
                          m_redrawn = true;
                          m_readWhole = true;
                          read();
                      }
                  });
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
    if (m_lookAgain && std::chrono::steady_clock::now() >= *m_lookAgain) {
        settle();
    }
    read();
    return m_picture;
}

void PageWindow::read() {
    const auto display = m_display.lock();
    const auto browser = m_browser.lock();
    if (!m_shown || !m_redrawn || !m_size || !display || display->broken() || !browser || !find(*display) ||
        m_drawnSize != m_sizes) {
        return;
    }
    const auto area = toRead(*display);
    if (!area) {
        return;
    }
    const int width = static_cast<int>(m_size->first);
    const int height = static_cast<int>(m_size->second);
    // Another object than the picture before, which the stage may still hold: its copy, changed where the page
    // changed, or read whole.
    const bool partly = m_read && m_read->width() == width && m_read->height() == height;
    std::shared_ptr<display::BitmapData> next =
        partly ? m_read->clone() : display::BitmapData::create(width, height, false);
    if (!next || !display->read(m_window, partly ? *area : DisplayConnection::Area{0, 0, width, height}, *next)) {
        return;
    }
    m_read = std::move(next);
    // Answered by the browser itself, after every dialog it told of before.
    browser->send("Browser.getVersion", nlohmann::json::object(), {}, this,
                  [this, read = m_read, turn = m_turns](const DevToolsMessage&) {
                      if (turn == m_turns) {
                          m_picture = read;
                          m_loop.wake();
                      }
                  });
}

} // namespace platform::web
