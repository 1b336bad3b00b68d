/*
 * Decides for each key and pointer event whether a web page over the stage or the game beneath
 * receives it. The pointer goes to the topmost page under it, but a press binds it to its receiver
 * until the release. Keys go to the newest page shown, or to the game when there is none, and a
 * key's release follows its press. Pages may disappear at any time, so they are remembered as
 * Watched and asked for again before use. refresh() belongs after a round of input, to notice
 * pages that came or went under a resting pointer.
 */
#include "platform/app/WebViewInput.h"

#include "platform/Clock.h"
#include "platform/display/Stage.h"
#include "platform/geom/Rectangle.h"
#include "platform/media/ShownPages.h"
#include "platform/media/StageWebView.h"
#include "platform/ui/Keyboard.h"
#include "platform/web/PageKeys.h"

#include <cmath>
#include <vector>

namespace platform::app {

using ui::Keyboard;

void WebViewInput::apply(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::keyDown:
        case InputEvent::Kind::keyUp:
            key(event.keyCode, event.kind == InputEvent::Kind::keyDown);
            break;
        case InputEvent::Kind::text:
            characters(event.text);
            break;
        case InputEvent::Kind::pointerDown:
        case InputEvent::Kind::pointerMove:
        case InputEvent::Kind::pointerUp:
        case InputEvent::Kind::wheel:
        case InputEvent::Kind::pointerLeave:
        case InputEvent::Kind::pointerMenu:
            pointer(event);
            break;
        default:
            break;
    }
}

void WebViewInput::refresh() {
    // During a press the receiver is fixed, and outside there is no position to look under, so
    // pages are not looked up in either case.
    if (!m_inside || m_pressed) {
        m_pointer.refresh();
        return;
    }
    media::StageWebView* view = viewAt(m_at);
    if (view == m_over.get()) {
        if (view == nullptr) {
            m_pointer.refresh();
        }
        return;
    }
    // The old receiver must hear that the pointer left before the new one hears where it is. The
    // new one gets a move although the pointer rested, as it would otherwise not learn the
    // position.
    moveOver(view);
    if (view != nullptr) {
        send(*view, Pointer::Type::moved, Pointer::Button::none);
    } else {
        m_pointer.move(m_at.x, m_at.y);
    }
}

// Besides letting go of the game's keys, this forgets who received each key, so the next event of
// a key still held down chooses its receiver afresh.
void WebViewInput::releaseKeys() {
    m_keys.releaseAll();
    m_held.reset();
    m_gameHeld.reset();
    m_keyPages.fill({});
}

media::StageWebView* WebViewInput::viewAt(geom::Point at) const {
    const auto shown = media::ShownPages(m_stage).all();
    // Searched from the back, because the newest page is last in the list and lies on top where
    // ports overlap.
    for (auto view = shown.rbegin(); view != shown.rend(); ++view) {
        if ((*view)->viewPort().containsPoint(at)) {
            return *view;
        }
    }
    return nullptr;
}

// A drag begun on a page stays with it outside its port, and one begun on the game stays with the
// game across a page; null stands for the game.
media::StageWebView* WebViewInput::receiver(geom::Point at) const {
    return m_pressed ? m_pressedPage.get() : viewAt(at);
}

void WebViewInput::moveOver(media::StageWebView* view) {
    media::StageWebView* previous = m_over.get();
    if (view == previous) {
        return;
    }
    m_over = Watched(view);
    // From one page to another the game is told nothing, since it was told to leave when the
    // pointer came onto the first. The new page's own move is sent by the caller.
    if (previous != nullptr) {
        // Just outside its port, so that nothing of the page is under the pointer any more.
        const geom::Rectangle& port = previous->viewPort();
        Pointer out;
        out.x = port.x - 1;
        out.y = port.y - 1;
        out.button = heldButton();
        out.buttons = m_buttons;
        out.modifiers = modifiers();
        previous->pointer(out);
    } else if (view != nullptr) {
        m_pointer.leave();
    }
}

void WebViewInput::pointer(const InputEvent& event) {
    // Wheel and leave events are not read for a position; a wheel turn acts at the last one known.
    const bool positioned = event.kind != InputEvent::Kind::wheel && event.kind != InputEvent::Kind::pointerLeave;
    if (positioned) {
        m_at = {event.x, event.y};
        m_inside = true;
    }
    if (event.kind == InputEvent::Kind::pointerLeave) {
        // m_pressed is kept, so a drag that leaves the window goes on with the same receiver when
        // the pointer returns.
        m_inside = false;
        moveOver(nullptr);
        m_pointer.leave();
        return;
    }
    if (!m_inside) {
        return;
    }
    // The release of a press whose page has gone goes nowhere.
    if (m_pressed && m_pagePressed && m_pressedPage.get() == nullptr) {
        if (event.kind == InputEvent::Kind::pointerUp) {
            m_pressed = false;
            m_buttons = 0;
        }
        return;
    }
    media::StageWebView* view = receiver(m_at);
    moveOver(view);
    if (view != nullptr) {
        toPage(*view, event);
    } else {
        toGame(event);
    }
}

void WebViewInput::toPage(media::StageWebView& view, const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::pointerMove:
            send(view, Pointer::Type::moved, Pointer::Button::none);
            break;
        case InputEvent::Kind::pointerDown: {
            const double now = Clock::current().getTimer();
            // Compared with the press just before, not the first of the series: three presses,
            // each soon after and close to the last, count 1, 2, 3.
            const bool again = now - m_lastPressMs < clickInterval &&
                               std::hypot(m_at.x - m_lastPressAt.x, m_at.y - m_lastPressAt.y) <= clickDistance;
            m_clickCount = again ? m_clickCount + 1 : 1;
            m_lastPressMs = now;
            m_lastPressAt = m_at;
            m_pressed = true;
            m_pagePressed = true;
            m_pressedPage = Watched(&view);
            // State is set before send(), which reads it: a press names left with left held, a
            // release names left with nothing held.
            m_buttons = 1;
            send(view, Pointer::Type::pressed, Pointer::Button::left);
            break;
        }
        case InputEvent::Kind::pointerUp:
            m_pressed = false;
            m_buttons = 0;
            send(view, Pointer::Type::released, Pointer::Button::left);
            break;
        case InputEvent::Kind::wheel:
            // The sign turns round: a delta of 2 becomes a deltaY of minus two notches' worth of
            // pixels.
            send(view, Pointer::Type::wheel, Pointer::Button::none, -event.delta * wheelNotchPixels);
            break;
        case InputEvent::Kind::pointerMenu:
            // The page's own context menu, which a page may answer; the browser shows none.
            m_clickCount = 1;
            m_buttons = 2;
            send(view, Pointer::Type::pressed, Pointer::Button::right);
            m_buttons = 0;
            send(view, Pointer::Type::released, Pointer::Button::right);
            break;
        default:
            break;
    }
}

void WebViewInput::toGame(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::pointerDown:
            m_pressed = true;
            m_pagePressed = false;
            m_pressedPage = {};
            // Breaks a series of clicks on a page: at 300 ms, the time since this value is 300 +
            // clickInterval, which is never below clickInterval, so the next page press counts as
            // 1.
            m_lastPressMs = -clickInterval;
            m_pointer.press(event.x, event.y);
            break;
        case InputEvent::Kind::pointerMove:
            m_pointer.move(event.x, event.y);
            break;
        case InputEvent::Kind::pointerUp:
            m_pressed = false;
            m_pointer.release(event.x, event.y);
            break;
        case InputEvent::Kind::wheel:
            m_pointer.wheel(event.delta);
            break;
        case InputEvent::Kind::pointerMenu:
            m_pointer.openMenu(event.x, event.y);
            break;
        default:
            break;
    }
}

// The position is passed on in the stage's coordinates, the same ones as the view port, not
// relative to the page. Moves and wheel turns carry a click count of 0.
void WebViewInput::send(media::StageWebView& view, Pointer::Type type, Pointer::Button button, double deltaY) {
    const bool moved = type == Pointer::Type::moved;
    Pointer event;
    event.type = type;
    event.x = m_at.x;
    event.y = m_at.y;
    // The browser drags (text, a slider, an item) only on moves that name the button held.
    event.button = moved ? heldButton() : button;
    event.buttons = m_buttons;
    event.clickCount = moved || button == Pointer::Button::none ? 0 : m_clickCount;
    event.deltaY = deltaY;
    event.modifiers = modifiers();
    view.pointer(event);
}

// Bit 1 is the left button and bit 2 the right; left wins if both are set. Presses on the game do
// not set these bits.
WebViewInput::Pointer::Button WebViewInput::heldButton() const {
    if ((m_buttons & 1) != 0) {
        return Pointer::Button::left;
    }
    return (m_buttons & 2) != 0 ? Pointer::Button::right : Pointer::Button::none;
}

// A release whose press was not seen (held before the focus came) goes where a press would.
void WebViewInput::key(std::uint32_t keyCode, bool down) {
    if (keyCode >= m_held.size()) {
        return;
    }
    const bool repeat = down && m_held.test(keyCode);
    // The receiver is chosen when the key is not yet held and kept until its release. If a page
    // opens while the game holds a key, the game still gets the release and the key does not
    // stick.
    if (!m_held.test(keyCode)) {
        media::StageWebView* view = keyReceiver();
        m_gameHeld.set(keyCode, view == nullptr);
        m_keyPages[keyCode] = Watched(view);
    }
    // Set before modifiers() is asked, so the press of Shift already carries shift and its release
    // no longer does.
    m_held.set(keyCode, down);
    const bool game = m_gameHeld.test(keyCode);
    media::StageWebView* view = m_keyPages[keyCode].get();
    // The receiver was read above, so its entry can be cleared before the release is sent. If the
    // page has gone meanwhile, the release goes to nobody.
    if (!down) {
        m_gameHeld.reset(keyCode);
        m_keyPages[keyCode] = {};
    }
    if (game) {
        if (down) {
            m_keys.press(keyCode);
        } else {
            m_keys.release(keyCode);
        }
    } else if (view != nullptr) {
        if (auto event = web::PageKeys::key(keyCode, down, modifiers())) {
            event->repeat = repeat;
            view->key(*event);
        }
    }
}

// Text is meant for pages here; with none shown it is dropped, and the game's KeyInput is not told
// of it.
void WebViewInput::characters(const std::string& text) {
    if (media::StageWebView* view = keyReceiver()) {
        view->key(web::PageKeys::characters(text, modifiers()));
    }
}

// Taken from the keys held for either receiver, so a Shift pressed in the game also counts for a
// click on a page.
int WebViewInput::modifiers() const {
    return (m_held.test(Keyboard::ALTERNATE) ? web::WebViewBackend::alt : 0) |
           (m_held.test(Keyboard::CONTROL) ? web::WebViewBackend::control : 0) |
           (m_held.test(Keyboard::COMMAND) ? web::WebViewBackend::command : 0) |
           (m_held.test(Keyboard::SHIFT) ? web::WebViewBackend::shift : 0);
}

// The pointer plays no part: the newest page takes the keys even while the pointer is over the
// game.
media::StageWebView* WebViewInput::keyReceiver() const {
    const auto shown = media::ShownPages(m_stage).all();
    return shown.empty() ? nullptr : shown.back();
}

} // namespace platform::app
