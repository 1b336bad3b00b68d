/*
 * Turns pointer events on the click zone into frames and input calls by swapping listeners, so
 * which listeners are registered is itself the state of the press. At rest the zone is heard for
 * the pointer coming over and for a press. A press swaps its own listener for release and
 * roll-out, and either of those goes back through endPress. The registrations carry this object's
 * address, so they are removed before the zone is let go or the button dies.
 */
#include "quorvent/gui/buttons/MobileButton.h"

#include "platform/app/PointerTarget.h"
#include "platform/display/MovieClip.h"
#include "platform/events/MouseEvent.h"
#include "platform/ui/Mouse.h"

#include <utility>

namespace quorvent::gui::buttons {

using platform::events::MouseEvent;

MobileButton::MobileButton(std::vector<ClipPtr> skins, ClipPtr zoneClick, ButtonOptions options)
    : ButtonBase(std::move(skins), std::move(zoneClick), options) {
    // The base construction could only reach the base reset.
    clearAllListeners();
    listenForPress();
}

MobileButton::MobileButton(ClipPtr skin, ClipPtr zoneClick, ButtonOptions options)
    : MobileButton(std::vector<ClipPtr>{std::move(skin)}, std::move(zoneClick), options) {}

// After deleteButton the zone is already null, and the call then does nothing.
MobileButton::~MobileButton() {
    clearAllListeners();
}

void MobileButton::listenForPress() {
    if (m_buttonClick != nullptr) {
        m_buttonClick->addEventListener(MouseEvent::ROLL_OVER, {this, &MobileButton::onMouseOver});
        m_buttonClick->addEventListener(MouseEvent::MOUSE_DOWN, {this, &MobileButton::onMouseDown});
    }
}

void MobileButton::reset() {
    ButtonBase::reset();
    // Clearing first also drops the release and roll-out listeners of a press under way, so that
    // press ends without counting.
    clearAllListeners();
    listenForPress();
}

// The listeners are swapped before inputDown, so a disable or deletion made during that call finds
// the new ones registered and removes them too.
void MobileButton::onMouseDown(MouseEvent&) {
    m_buttonClick->addEventListener(MouseEvent::MOUSE_UP, {this, &MobileButton::onMouseUp});
    m_buttonClick->addEventListener(MouseEvent::ROLL_OUT, {this, &MobileButton::onMouseOut});
    m_buttonClick->removeEventListener(MouseEvent::MOUSE_DOWN, {this, &MobileButton::onMouseDown});
    inputDown();
}

void MobileButton::endPress() {
    m_buttonClick->addEventListener(MouseEvent::MOUSE_DOWN, {this, &MobileButton::onMouseDown});
    m_buttonClick->removeEventListener(MouseEvent::MOUSE_UP, {this, &MobileButton::onMouseUp});
    m_buttonClick->removeEventListener(MouseEvent::ROLL_OUT, {this, &MobileButton::onMouseOut});
    // Shown even while frozen.
    buttonsGoToAndStop(idleFrame());
}

void MobileButton::onMouseOver(MouseEvent&) {
    if (isFrozen()) {
        return;
    }
    m_buttonClick->addEventListener(MouseEvent::ROLL_OUT, {this, &MobileButton::onMouseOut});
    buttonsGoToAndStop(rolloverFrame());
}

void MobileButton::onMouseOut(MouseEvent&) {
    endPress();
}

void MobileButton::onMouseUp(MouseEvent&) {
    // With the default frames, an unselected selectable button goes to frame 1 here; inputUp then
    // selects it and shows frame 6. While frozen, inputUp does nothing and the idle frame stays.
    endPress();
    // The release shows the hover look, which lasts only while the pointer stays on the zone; heard before
    // the callbacks, which may drop the button.
    m_buttonClick->addEventListener(MouseEvent::ROLL_OUT, {this, &MobileButton::onMouseOut});
    inputUp();
}

void MobileButton::clearAllListeners() {
    if (m_buttonClick == nullptr) {
        return;
    }
    m_buttonClick->removeEventListener(MouseEvent::ROLL_OVER, {this, &MobileButton::onMouseOver});
    m_buttonClick->removeEventListener(MouseEvent::MOUSE_DOWN, {this, &MobileButton::onMouseDown});
    m_buttonClick->removeEventListener(MouseEvent::MOUSE_UP, {this, &MobileButton::onMouseUp});
    m_buttonClick->removeEventListener(MouseEvent::ROLL_OUT, {this, &MobileButton::onMouseOut});
}

void MobileButton::disable() {
    clearAllListeners();
    ButtonBase::disable();
}

void MobileButton::enable() {
    listenForPress();
    ButtonBase::enable();
    // The pointer came over the zone while the button took nothing: it shows the look it would have had.
    if (pointerOnZone() && !isFrozen()) {
        // The roll-over has already passed, so onMouseOver will not add this listener; without it
        // the hover look would stay after the pointer left.
        m_buttonClick->addEventListener(MouseEvent::ROLL_OUT, {this, &MobileButton::onMouseOut});
        buttonsGoToAndStop(rolloverFrame());
    }
}

bool MobileButton::pointerOnZone() const {
    if (m_buttonClick == nullptr || m_buttonClick->stage() == nullptr) {
        return false;
    }
    const platform::display::DisplayObject* object =
        platform::app::PointerTarget::find(*m_buttonClick->stage(), platform::ui::Mouse::position());
    // The object found may be a child nested in the zone, so its ancestors are tried as well. An
    // object covering the zone from another branch climbs to the root without meeting it, giving
    // false.
    for (; object != nullptr; object = object->parent()) {
        if (object == m_buttonClick.get()) {
            return true;
        }
    }
    return false;
}

void MobileButton::deleteButton() {
    // This must come first: the base call drops the zone, and the listeners could no longer be
    // reached through it.
    clearAllListeners();
    ButtonBase::deleteButton();
}

} // namespace quorvent::gui::buttons
