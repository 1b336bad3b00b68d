/*
 * Takes one pop-up from its skin to its removal from the screen. The constructor finds the skin
 * and settles anchor and pivot; display attaches the skin and relocate places it. startOpen and
 * startClose set the state flags and go through runTransition, which calls stepOpen or stepClose
 * when the transition completes, or at once when there is nothing to animate. Those steps set the
 * final flags, clean the transition, call the hook for derived classes and finish with the
 * caller's callback.
 */
#include "quorvent/gui/popUp/components/PopUp.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/tools/assets/Clip.h"
#include "quorvent/tools/math/Point.h"

#include <utility>

namespace quorvent::gui::popUp::components {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;
using standard::layer::utils::Anchor;

PopUp::PopUp(std::string_view libName, std::string_view skinClassName, bool maskByOther, AnchorPtr anchor,
             AnchorPtr pivot, TransitionPtr openTransition, TransitionPtr closeTransition)
    : skin(assets::Assets::global().getMovieClip<platform::display::MovieClip>(libName, skinClassName)),
      name(skinClassName),
      maskByOther(maskByOther),
      m_anchor(anchor == nullptr ? Anchor::topLeft() : std::move(anchor)),
      m_pivot(std::move(pivot)),
      m_openTransition(std::move(openTransition)),
      m_closeTransition(std::move(closeTransition)) {
    if (skin == nullptr) {
        Monitoring::log(Criticality::error,
                        formatText("Skin of pop-up {} unknow. Check the guiFile : {}", name, libName), "popup");
        return;
    }
    const auto anchorChild = tools::assets::Clip::display(skin.get(), anchorPopupName);
    if (anchorChild == nullptr) {
        return;
    }
    if (m_pivot != nullptr) {
        Monitoring::log(Criticality::warning,
                        formatText("Skin (MovieClip) of pop-up {} contains a definition (occurence) of anchor pivot "
                                   "(skin.anchorPopup). The pivot in parameters is now override by this definition",
                                   name),
                        "popup");
    }
    // The marker child's position inside the skin becomes the pivot: a child at (40, 20) makes
    // that the point brought onto the anchor.
    m_pivot = std::make_shared<Anchor>(std::make_shared<tools::math::Point>(anchorChild->x(), anchorChild->y()), false);
}

// A pending listener holds a bare this, and a pop-up without a shared owner is not kept alive by
// it, so the listener must leave the transition's signal here.
PopUp::~PopUp() {
    dropPendingSlot(m_openTransition, m_openSlot);
    dropPendingSlot(m_closeTransition, m_closeSlot);
}

void PopUp::dropPendingSlot(const TransitionPtr& transition, signals::SlotPtr<>& slot) {
    if (transition != nullptr && slot != nullptr) {
        transition->completed.remove(slot->listener());
    }
    slot.reset();
}

// The step is a pointer to a virtual method, so an override in a derived class is what runs.
void PopUp::runTransition(const TransitionPtr& transition, signals::SlotPtr<>& slot, void (PopUp::*step)(Callback),
                          Callback callback) {
    // The step then runs inside this call, so the callback can fire before startOpen or startClose
    // returns.
    if (transition == nullptr || skin == nullptr) {
        (this->*step)(std::move(callback));
        return;
    }
    // A shared pop-up stays alive until its transition ends, even once its entity has dropped it.
    slot = transition->completed.addOnce(
        [this, self = weak_from_this().lock(), step, callback = std::move(callback)] { (this->*step)(callback); });
    // Started after the listener is in place and its slot stored, because a transition may
    // complete inside start; the other way round, that completion would be missed.
    transition->start(skin);
}

void PopUp::startOpen(Callback callback) {
    opening = true;
    open = false;
    runTransition(m_openTransition, m_openSlot, &PopUp::stepOpen, std::move(callback));
}

void PopUp::stepOpen(Callback callback) {
    // The listener was added for one call and has served, so the slot is just let go and the
    // destructor finds nothing to remove.
    m_openSlot.reset();
    opening = false;
    // Set before the hook and the callback, so that either may already close the pop-up;
    // removeNode refuses one that is not open.
    open = true;
    // Reached without a start when there is no skin, so clean must cope with a transition that
    // never ran.
    if (m_openTransition != nullptr) {
        m_openTransition->clean();
    }
    onOpen();
    if (callback) {
        callback();
    }
}

void PopUp::startClose(Callback callback) {
    open = false;
    closing = true;
    runTransition(m_closeTransition, m_closeSlot, &PopUp::stepClose, std::move(callback));
}

void PopUp::stepClose(Callback callback) {
    m_closeSlot.reset();
    closing = false;
    if (m_closeTransition != nullptr) {
        m_closeTransition->clean();
    }
    // Called while the skin is still in its container, so an override can still work with it on
    // screen.
    onClose();
    if (skin != nullptr && skin->parent() != nullptr) {
        skin->parent()->removeChild(skin.get());
    }
    if (callback) {
        callback();
    }
}

// Just stores the sizes; they take effect at the next relocate.
void PopUp::setUtilityWidth(double width, double height) {
    m_utilityWidth = width;
    m_utilityHeight = height;
}

void PopUp::relocate(double width, double height) {
    if (skin == nullptr) {
        return;
    }
    // The anchor must come first, as the pivot shifts the skin from where the anchor put it. With
    // both at the centre of an 800 by 600 area, a 200 by 100 pop-up goes to (400, 300) and then
    // back to (300, 250).
    if (m_anchor != nullptr) {
        m_anchor->relocate(skin.get(), width, height);
    }
    if (m_pivot != nullptr) {
        m_pivot->translate(skin.get(), getWidth(), getHeight(), true);
    }
}

void PopUp::onOpen() {
    Monitoring::log(Criticality::info, "PopUp::onOpen() must be overridden", "popup");
}

void PopUp::onClose() {
    Monitoring::log(Criticality::info, "PopUp::onClose() must be overridden", "popup");
}

// PopUpSystem calls this before display each time the pop-up enters its stack, so an override may
// run again on a pop-up that is added again.
void PopUp::init() {
    Monitoring::log(Criticality::info, "PopUp::Init() must be overridden", "popup");
}

double PopUp::getWidth() const {
    // A side of 0 counts as set; the initial -1 falls through to the skin's width.
    if (!(m_utilityWidth < 0)) {
        return m_utilityWidth;
    }
    return skin == nullptr ? 0 : skin->width();
}

double PopUp::getHeight() const {
    if (!(m_utilityHeight < 0)) {
        return m_utilityHeight;
    }
    return skin == nullptr ? 0 : skin->height();
}

void PopUp::display(platform::display::DisplayObjectContainer* container) {
    if (container == nullptr || skin == nullptr) {
        return;
    }
    // Sets the drawing order: index 0 lies beneath the container's present children, while an
    // appended skin lies above them.
    if (addUnderOther) {
        container->addChildAt(skin, 0);
    } else {
        container->addChild(skin);
    }
}

} // namespace quorvent::gui::popUp::components
