/*
 * Turns raw pointer positions and button changes into mouse events on display objects. Nearly
 * every entry point goes through moveTo, which stores the position, finds the object there and
 * lets changeOver send the out, roll and over events before the caller sends its own. The object
 * under the pointer and the pressed one are held as tracked references, since listeners may
 * destroy them at any step. An open context menu gets a press first and, if it takes it, the
 * matching release is swallowed too.
 */
#include "platform/app/PointerInput.h"

#include "platform/app/PointerTarget.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/ui/ContextMenu.h"
#include "platform/ui/Mouse.h"
#include "platform/ui/MouseCursor.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform::app {

namespace {

using display::InteractiveObject;
using Chain = std::vector<events::WatchedPtr<InteractiveObject>>;

// The object and its ancestors below the stage, innermost first, each watched in case a listener destroys
// it. The stage takes no roll events: the pointer leaving it is mouseLeave.
Chain chainOf(InteractiveObject* object, const display::Stage& stage) {
    Chain chain;
    for (InteractiveObject* at = object; at != nullptr && at != &stage; at = at->parent()) {
        chain.emplace_back(at);
    }
    return chain;
}

bool holds(const Chain& chain, const InteractiveObject* object) {
    return std::any_of(chain.begin(), chain.end(), [object](const auto& link) { return link.get() == object; });
}

// An object counts as within itself. The relation goes one way: a press on a button released over
// its label is a click, but a press on the label released over the bare button is not.
bool isWithin(const display::DisplayObject& object, const display::DisplayObject& ancestor) {
    for (const display::DisplayObject* at = &object; at != nullptr; at = at->parent()) {
        if (at == &ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace

void PointerInput::move(double x, double y) {
    // The target is the object left after the out and over listeners ran, and may be null.
    if (InteractiveObject* target = moveTo(x, y)) {
        send(*target, events::MouseEvent::MOUSE_MOVE, true);
    }
}

void PointerInput::press(double x, double y) {
    if (m_menu.pressAt({x, y})) {
        moveTo(x, y);
        // The objects below saw no mouseDown for this press, so its release must not reach them as
        // a mouseUp or a click.
        m_swallowRelease = true;
        return;
    }
    InteractiveObject* target = moveTo(x, y);
    m_down = true;
    m_pressed = Tracked(target);
    if (target != nullptr) {
        sendObserved(*target, events::MouseEvent::MOUSE_DOWN);
    }
}

void PointerInput::release(double x, double y) {
    if (std::exchange(m_swallowRelease, false)) {
        moveTo(x, y);
        return;
    }
    InteractiveObject* target = moveTo(x, y);
    // Cleared before any event goes out, so mouseUp and click both report the button as up.
    m_down = false;
    // Taken out of the member first, so a listener that starts a new press does not have it
    // overwritten here.
    const Tracked pressed = std::exchange(m_pressed, {});
    // Over the pressed object or anything inside it counts as over it.
    const bool over = pressed.get() != nullptr && target != nullptr && isWithin(*target, *pressed.get());
    if (target != nullptr) {
        send(*target, events::MouseEvent::MOUSE_UP, true);
    }
    // A mouseUp listener may have destroyed the pressed object.
    if (InteractiveObject* still = pressed.get()) {
        sendObserved(*still, over ? events::MouseEvent::CLICK : events::MouseEvent::RELEASE_OUTSIDE);
    }
}

void PointerInput::wheel(int delta) {
    // After the pointer has left, the stored position is stale and no object should scroll.
    if (!m_inside) {
        return;
    }
    if (InteractiveObject* target = moveTo(m_at.x, m_at.y)) {
        send(*target, events::MouseEvent::MOUSE_WHEEL, true, nullptr, delta);
    }
}

void PointerInput::openMenu(double x, double y) {
    // Closed before the search, so that the old list is not itself found as the target under the
    // pointer.
    m_menu.close();
    InteractiveObject* target = moveTo(x, y);
    // The nearest object with a menu wins, going outwards from the target. The stage's menu below
    // also serves a point where no target was found.
    for (InteractiveObject* at = target; at != nullptr; at = at->parent()) {
        if (const auto& menu = at->contextMenu()) {
            m_menu.open(m_stage, *menu, {x, y});
            return;
        }
    }
    if (const auto& menu = m_stage.contextMenu()) {
        m_menu.open(m_stage, *menu, {x, y});
    }
}

void PointerInput::leave() {
    if (!m_inside) {
        return;
    }
    // Reset before the events, so a refresh or wheel called from a listener does nothing. A second
    // leave in a row sends nothing either.
    m_inside = false;
    changeOver(nullptr);
    events::Event event(events::Event::MOUSE_LEAVE);
    m_stage.dispatchEvent(event);
}

// Looks again at the resting pointer's place, for when the objects beneath it have moved. It can
// send out and over events, but no mouseMove.
void PointerInput::refresh() {
    if (m_inside) {
        moveTo(m_at.x, m_at.y);
    }
}

PointerInput::Cursor PointerInput::cursor() const {
    // A cursor the program asked for by one of these names wins; any other value leaves the choice
    // to the objects under the pointer.
    const std::string_view asked = ui::Mouse::cursor();
    if (asked == ui::MouseCursor::BUTTON || asked == ui::MouseCursor::HAND) {
        return Cursor::hand;
    }
    if (asked == ui::MouseCursor::IBEAM) {
        return Cursor::ibeam;
    }
    if (asked == ui::MouseCursor::ARROW) {
        return Cursor::arrow;
    }
    // A sprite in button mode that declines the hand does not end the search: an ancestor may
    // still ask for it.
    for (const InteractiveObject* at = m_over.get(); at != nullptr; at = at->parent()) {
        const auto* sprite = dynamic_cast<const display::Sprite*>(at);
        if (sprite != nullptr && sprite->buttonMode() && sprite->useHandCursor()) {
            return Cursor::hand;
        }
    }
    return Cursor::arrow;
}

InteractiveObject* PointerInput::moveTo(double x, double y) {
    m_at = {x, y};
    m_inside = true;
    ui::Mouse::setPosition(m_at);
    InteractiveObject* target = PointerTarget::find(m_stage, m_at);
    changeOver(target);
    // An out or over listener may have changed the tree.
    return m_over.get();
}

void PointerInput::changeOver(InteractiveObject* next) {
    InteractiveObject* previous = m_over.get();
    if (previous == next) {
        return;
    }
    // Updated before the first event, so a listener that moves the pointer again starts from the
    // new object.
    m_over = Tracked(next);
    // Both chains are taken before any listener runs, since one may rearrange the tree. Going from
    // A to B inside the same group G sends mouseOut and rollOut to A, then rollOver and mouseOver
    // to B; G is in both chains and gets no roll event.
    const auto left = chainOf(previous, m_stage);
    const auto reached = chainOf(next, m_stage);
    const Tracked nextWatched(next);
    if (previous != nullptr) {
        send(*previous, events::MouseEvent::MOUSE_OUT, true, next);
    }
    for (const auto& link : left) {
        InteractiveObject* object = link.get();
        if (object != nullptr && !holds(reached, object)) {
            send(*object, events::MouseEvent::ROLL_OUT, false, next);
        }
    }
    // Walked backwards, so outer objects are rolled over before the ones inside them, the reverse
    // of rolling out.
    for (auto it = reached.rbegin(); it != reached.rend(); ++it) {
        InteractiveObject* object = it->get();
        if (object != nullptr && !holds(left, object)) {
            send(*object, events::MouseEvent::ROLL_OVER, false, previous);
        }
    }
    if (InteractiveObject* still = nextWatched.get()) {
        send(*still, events::MouseEvent::MOUSE_OVER, true, previous);
    }
}

void PointerInput::sendObserved(InteractiveObject& target, std::string_view type) {
    // The observer is told before the event is sent, while the target is sure to be still there.
    if (m_observer) {
        m_observer(type, target);
    }
    send(target, type, true);
}

void PointerInput::send(InteractiveObject& target, std::string_view type, bool bubbles, InteractiveObject* related,
                        int delta) {
    events::MouseEvent event(type, bubbles);
    // The local point is worked out from the stored stage position for each target, so every event
    // of one change carries the same stage coordinates unless a listener moves the pointer.
    const geom::Point local = target.globalToLocal(m_at);
    event.localX = local.x;
    event.localY = local.y;
    event.stageX = m_at.x;
    event.stageY = m_at.y;
    event.buttonDown = m_down;
    event.delta = delta;
    event.relatedObject = related;
    target.dispatchEvent(event);
}

} // namespace platform::app
