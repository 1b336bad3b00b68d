#pragma once

#include "platform/MainLoop.h"
#include "platform/display/Fwd.h"
#include "platform/web/DisplayConnection.h"
#include "platform/web/Fwd.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace platform::web {

// The pictures of a page shown on the stage, read from its window where the browser draws on a private display:
// the browser's own drawing, exact, at no cost to it beyond drawing into a window, each picture only where it
// changed. The window is made full-screen at a place of its own, by which it is told from the others, so that the
// browser shows none of its bars in it (nothing else on the display makes it any larger); its page is focused as
// a headless browser's are. The window takes the size of the page's layout, and is read only while the page's
// viewport fills it whole: after each new size, and whenever the viewport changes (the browser showing its bars),
// the old picture stays until the page has drawn filling the window at its size, so that neither a half-laid-out
// picture nor the browser's own drawing shows, and a pointer lands on what is drawn under it. A page's drawing
// reaches the window some time after the page drew it, the more so on a busy machine: a document newly shown, and a
// window come to fit, are read only once the browser has drawn the window since, as it may still hold the document
// before (the blank page before the first) or a size before.
//
// The browser draws its own box of a page's dialog into the window too. It tells of the dialog before it draws the
// box, and its pipe keeps order: a picture read is shown only once the browser has answered a question asked after
// the reading with no dialog told, nor the document shown or hidden, before its answer, so that a picture that may
// hold the box, or be of a document no longer shown, is never shown. From a dialog on, the last picture shown stays
// until the browser has drawn the window again since the last one closed, which the browser's own drawing may do
// well after the page's. Pictures are read as the window changes, between
// the loop's frames, and the loop is woken for each one shown, so that the question costs no frame.
class PageWindow {
public:
    // Whole pixels, width and height.
    using Size = std::pair<long, long>;

    // `fitting` hears each time the page's viewport has come to fill the window at the size asked for.
    PageWindow(std::weak_ptr<DisplayConnection> display, MainLoop& loop, std::function<void()> fitting);
    ~PageWindow();
    PageWindow(const PageWindow&) = delete;
    PageWindow& operator=(const PageWindow&) = delete;

    // Where the page's window is to be made (`Target.createTarget`'s bounds).
    [[nodiscard]] nlohmann::json placement() const;
    // Once the page's target is made: its window full-screen, its page focused. The browser must forget the
    // answers it awaits for this object when its page closes.
    void open(Browser& browser, const std::string& targetId, const std::string& sessionId);
    // The page's layout size, which the window takes.
    void resize(Size size);
    // Pictures are read while shown; the last one read stays when they stop.
    void show(bool shown);
    // The page's viewport changed its size.
    void viewportChanged();
    // Whether the page, given a size, is not yet known to fill the window at it: what the pointer would meet is then
    // not what the pictures show.
    [[nodiscard]] bool unfit() const { return m_size && (m_window == 0 || m_drawnSize != m_sizes); }
    // The window's pixels changed (DisplayWatch): what changed is read, when it may be.
    void changed();
    // The browser told of a dialog of the page's: its box may be in the window from now on.
    void dialogOpened();
    // The browser told that a dialog closed.
    void dialogClosed();
    // The newest picture known clean, opaque; null before the first one and after clear().
    std::shared_ptr<const display::BitmapData> picture();
    // Nothing is shown until the next picture.
    void clear();

private:
    // The page's window, once found, and its size set.
    bool find(DisplayConnection& display);
    // Gives the window the size asked for and waits for the page to draw filling it.
    void settle();
    void onViewport(std::uint64_t asked, const std::optional<Size>& viewport);
    void fullScreen();
    std::optional<DisplayConnection::Area> toRead(DisplayConnection& display);
    // Reads what changed, if anything, and has it shown once the browser answered that no dialog came before.
    void read();
    // Nothing is read until the browser has drawn the window again, asked now or once the open dialog closed.
    void awaitRedrawn();

    std::weak_ptr<DisplayConnection> m_display;
    std::function<void()> m_fitting;
    std::weak_ptr<Browser> m_browser;
    std::string m_sessionId;
    std::string m_targetId;
    // The browser's id of the window.
    std::int64_t m_windowId = 0;
    // Where the window was made, as the browser tells.
    DisplayConnection::Area m_made;
    bool m_fullScreen = false;
    DisplayConnection::Id m_window = 0;
    DisplayConnection::Id m_changes = 0;
    std::optional<Size> m_size;
    // The sizes asked for, counted, and the last at which the page is known to have drawn.
    std::uint64_t m_sizes = 0;
    std::uint64_t m_drawnSize = 0;
    // While the window shows more than the page's document: since when, when to look again, and whether a line
    // said so.
    std::optional<std::chrono::steady_clock::time_point> m_unfitSince;
    std::optional<std::chrono::steady_clock::time_point> m_lookAgain;
    bool m_unfitTold = false;
    bool m_shown = false;
    // The whole window is read next, not only what changed.
    bool m_readWhole = true;
    MainLoop& m_loop;
    // Counts what a picture read before is not shown after: a dialog told, clear(), the page shown or hidden.
    std::uint64_t m_turns = 0;
    // Whether a dialog told has not closed yet; the browser's drawings asked for, counted, and whether the window
    // has been drawn since it may last have held something other than the page's own drawing.
    bool m_dialogOpen = false;
    std::uint64_t m_redraws = 0;
    bool m_redrawn = false;
    // The newest picture read, which the next reading of what changed starts from; the newest shown.
    std::shared_ptr<const display::BitmapData> m_read;
    std::shared_ptr<const display::BitmapData> m_picture;
};

} // namespace platform::web
