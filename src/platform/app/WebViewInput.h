#pragma once

#include "platform/app/InputEvent.h"
#include "platform/app/KeyInput.h"
#include "platform/app/PointerInput.h"
#include "platform/display/Fwd.h"
#include "platform/events/WatchedPtr.h"
#include "platform/geom/Point.h"
#include "platform/media/Fwd.h"
#include "platform/web/WebViewBackend.h"

#include <array>
#include <bitset>
#include <cstdint>

namespace platform::app {

// The player's pointer and keys, between the game and the web views shown over it (media::ShownPages). The
// pointer over a view port goes to its page, the newest view's where view ports overlap, at the page's coordinates;
// elsewhere it goes to the game (PointerInput). Reaching a view port the pointer leaves the game, whose objects under
// it lose it (their hover looks end), and leaving one it leaves the page. A press, and the pointer until its release,
// stay with whoever took the press, as a window system keeps the pointer for the window pressed. Keys and typed
// characters go to the newest view shown, so that a page takes Enter without a click first, or to the game (KeyInput)
// when none is; a key's repeats and its release go where its first press went, and nowhere once that page has gone.
// Every move carries the buttons held, so that a page takes drags as in a window of its own.
class WebViewInput {
public:
    // What the browser scrolls for a notch of the wheel in a window of its own (Linux, X11).
    static constexpr double wheelNotchPixels = 120;
    // Presses this close in time (ms) and place (stage pixels) count as one double click.
    static constexpr double clickInterval = 500;
    static constexpr double clickDistance = 4;

    WebViewInput(display::Stage& stage, PointerInput& pointer, KeyInput& keys)
        : m_stage(stage), m_pointer(pointer), m_keys(keys) {}

    // A pointer event, a key or typed characters; other events are none of its business.
    void apply(const InputEvent& event);
    // Once a frame: a view that came or went under a still pointer takes it or gives it back.
    void refresh();
    // The application lost the focus: every key counts as released, without events.
    void releaseKeys();

private:
    using Pointer = web::WebViewBackend::Pointer;
    using Watched = events::WatchedPtr<media::StageWebView>;

    // The view whose port holds the point, the newest one; null for the game.
    media::StageWebView* viewAt(geom::Point at) const;
    // The view the pointer belongs to at `at`: the one holding a press, or the one under it.
    media::StageWebView* receiver(geom::Point at) const;
    // Moves the pointer's owner to `view` (null: the game).
    void moveOver(media::StageWebView* view);
    void pointer(const InputEvent& event);
    void toPage(media::StageWebView& view, const InputEvent& event);
    void toGame(const InputEvent& event);
    void send(media::StageWebView& view, Pointer::Type type, Pointer::Button button, double deltaY = 0);
    // The button a move carries: the main one while held, else the secondary one, else none.
    [[nodiscard]] Pointer::Button heldButton() const;
    void key(std::uint32_t keyCode, bool down);
    void characters(const std::string& text);
    [[nodiscard]] int modifiers() const;
    [[nodiscard]] media::StageWebView* keyReceiver() const;

    display::Stage& m_stage;
    PointerInput& m_pointer;
    KeyInput& m_keys;
    geom::Point m_at;
    bool m_inside = false;
    // The view the pointer is over; none over the game.
    Watched m_over;
    // A press is held: by a page (m_pressedPage, watched) or by the game.
    bool m_pressed = false;
    bool m_pagePressed = false;
    Watched m_pressedPage;
    int m_buttons = 0;
    int m_clickCount = 0;
    double m_lastPressMs = -clickInterval;
    geom::Point m_lastPressAt;
    // Keys held, those whose press went to the game, and for the others the page it went to.
    std::bitset<256> m_held;
    std::bitset<256> m_gameHeld;
    std::array<Watched, 256> m_keyPages;
};

} // namespace platform::app
