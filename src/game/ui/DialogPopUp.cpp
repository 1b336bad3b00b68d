/*
 * Plays a dialog line by line in a bubble that follows the speaking entity, or stands centred when
 * there is none to follow. nextDialog shows a line and starts a short delay, after which a click
 * is accepted; the click leads back to nextDialog, until no line is left and closeDialog removes
 * the pop-up and runs the end callback. While a speaker is followed, refreshPosition runs on each
 * frame and converts the entity's scene position into the skin's coordinates. init must come
 * before onOpen, since it provides the bubble and the engine.
 */
#include "game/ui/DialogPopUp.h"

#include "game/Application.h"
#include "game/dialog/DialogSequence.h"
#include "game/skerrowin/fla/SymbolClasses.h"
#include "game/ui/DialogBubble.h"
#include "platform/app/ScriptMarks.h"
#include "platform/display/MovieClip.h"
#include "platform/ecma/FormatText.h"
#include "platform/events/Event.h"
#include "platform/events/MouseEvent.h"
#include "platform/utils/Timeout.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/gui/popUp/PopUpSystem.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/iso/factory/EntityCreator.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/camera/Camera.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/standard/components/Position2d.h"
#include "quorvent/standard/layer/utils/Anchor.h"
#include "quorvent/tools/assets/Clip.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>

namespace ui {

using platform::ecma::formatText;
using platform::ecma::inQuotes;
using platform::events::Event;
using platform::events::MouseEvent;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;
using quorvent::standard::components::Display;
using quorvent::standard::components::Position2d;
using quorvent::standard::layer::utils::Anchor;

namespace {

std::string lowerCased(std::string text) {
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold. It works byte by byte.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

DialogPopUp::DialogPopUp(std::shared_ptr<dialog::DialogSequence> dialog, Ended dialogEnded)
    : PopUp(skerrowin::fla::SymbolClasses::libraryName(), "skerrowin.fla.dialogPopUp", false, Anchor::center(),
            Anchor::center()),
      m_skin(std::dynamic_pointer_cast<platform::display::MovieClip>(skin)),
      m_dialogEnded(std::move(dialogEnded)),
      m_dialog(std::move(dialog)) {
    catchTapsAcrossTheFrame();
}

// A frame wider than the design's shows the pop-up layer's 800 units in its middle: a tap on its sides goes on too.
// The skin keeps its own size for its place and the bubble's.
void DialogPopUp::catchTapsAcrossTheFrame() {
    if (m_skin == nullptr) {
        return;
    }
    // Measured before the rectangle is drawn, because the drawing widens the skin.
    const double width = m_skin->width();
    const double height = m_skin->height();
    setUtilityWidth(width, height);
    // Half of what the skin lacks on the wide frame, never negative. If the frame were 1000 and
    // the skin 800 wide, side would be 100 and the rectangle would run from -100 to 900.
    const double side = std::max(0.0, (Application::screenUtilityWidthLarge - width) / 2);
    auto& graphics = m_skin->graphics();
    // The fill is all but invisible; it is there to give the click something to hit.
    graphics.beginFill(0x000000, 0.001);
    graphics.drawRect(-side, 0, width + 2 * side, height);
    graphics.endFill();
}

// Undoes the frame listener, the timer and the click listener again, for a pop-up destroyed
// without passing through onClose.
DialogPopUp::~DialogPopUp() {
    follow(false);
    if (m_tapDelay) {
        platform::utils::clearTimeout(*m_tapDelay);
    }
    if (m_skin != nullptr) {
        m_skin->removeEventListener(MouseEvent::CLICK, {this, &DialogPopUp::onMouseClick});
    }
}

void DialogPopUp::init() {
    m_bubble = std::make_shared<DialogBubble>();
    m_engine = Application::global == nullptr ? nullptr : Application::global->skerrowinEngine;
    if (m_dialog != nullptr) {
        // Rewinds the sequence, so that the first nextDialog starts from its beginning.
        m_dialog->reset();
    }
    m_refreshingBullePos = false;
}

void DialogPopUp::onOpen() {
    nextDialog();
}

// Switches the per-frame following on or off. m_refreshingBullePos mirrors whether the listener is
// attached, so repeated calls with the same value change nothing and callers need not check first.
void DialogPopUp::follow(bool on) {
    if (m_skin == nullptr || on == m_refreshingBullePos) {
        return;
    }
    m_refreshingBullePos = on;
    if (on) {
        m_skin->addEventListener(Event::ENTER_FRAME, {this, &DialogPopUp::refreshPosition});
    } else {
        m_skin->removeEventListener(Event::ENTER_FRAME, {this, &DialogPopUp::refreshPosition});
    }
}

void DialogPopUp::nextDialog() {
    // No dialog, no further line, or a pop-up without bubble or engine all end the dialog in the
    // same way.
    const auto line = m_dialog == nullptr ? nullptr : m_dialog->goToNextReplique();
    if (line == nullptr || m_bubble == nullptr || m_engine == nullptr) {
        closeDialog();
        return;
    }
    // Only the default name is lower-cased: the line's entityName is compared as it stands and
    // matches only if it is already in lower case.
    const bool avatar = line->entityName == lowerCased(quorvent::iso::factory::EntityCreator::defaultAvatarName);
    m_bubble->setBgColor(avatar ? avatarColour : otherColour);
    m_bubble->setContent(line->sentence);
    m_speaker = line->entityName;
    const auto previous = m_linkedEntity;
    // A line without a speaker (the game's own notice) is meant to show centred: it names no entity to find.
    m_linkedEntity = line->entityName.empty() ? nullptr : m_engine->engine->getEntity(line->entityName, false);
    // NaN marks the head offset as not yet measured. It is reset only for a new speaker, so
    // consecutive lines of the same entity keep the measured value.
    if (m_linkedEntity != previous) {
        m_linkedBaseHeightOffset = std::numeric_limits<double>::quiet_NaN();
    }
    if (m_linkedEntity != nullptr && m_linkedEntity->get<Position2d>() != nullptr) {
        Event now(Event::ENTER_FRAME);
        // Placed once at once, so that the bubble does not wait for the next frame at its old
        // position.
        refreshPosition(now);
        follow(true);
    } else {
        if (!line->entityName.empty()) {
            Monitoring::log(
                Criticality::warning,
                formatText("Can't display dialog correctly because linked entity {}{}", inQuotes(line->entityName),
                           m_linkedEntity == nullptr ? " doesn't exist. PopUp will be centered."
                                                     : " doesn't have Position2d component. PopUp will be centered."),
                "popup");
        }
        centreBubble();
    }
    // The bubble joins the skin with the first line, after it has been filled and placed; later
    // lines find the parent set and reuse it.
    if (m_bubble->skin != nullptr && m_skin != nullptr && m_bubble->skin->parent() == nullptr) {
        m_skin->addChild(m_bubble->skin);
    }
    std::weak_ptr<PopUp> self = weak_from_this();
    // Clicks are not heard until this delay has passed, so one tap cannot rush through several
    // lines. The weak reference lets the pop-up go away while the timer is pending.
    m_tapDelay = platform::utils::setTimeout(
        [self] {
            if (const auto alive = std::dynamic_pointer_cast<DialogPopUp>(self.lock())) {
                alive->m_tapDelay.reset();
                alive->reactiveClick();
            }
        },
        tapDelayMs);
}

void DialogPopUp::centreBubble() {
    if (m_bubble != nullptr && m_bubble->skin != nullptr && m_skin != nullptr) {
        // The bubble's origin is its top centre, so x is the middle itself, while y needs half of
        // the height left over.
        m_bubble->skin->setX(getWidth() * 0.5);
        m_bubble->skin->setY((getHeight() - m_bubble->skin->height()) * 0.5);
    }
    follow(false);
}

void DialogPopUp::reactiveClick() {
    if (m_skin != nullptr) {
        m_skin->addEventListener(MouseEvent::CLICK, {this, &DialogPopUp::onMouseClick});
        platform::app::ScriptMarks::raise("line:" + m_speaker);
    }
}

void DialogPopUp::onMouseClick(MouseEvent&) {
    // Taken off before the next line is shown; reactiveClick puts it back once that line's delay
    // is over.
    m_skin->removeEventListener(MouseEvent::CLICK, {this, &DialogPopUp::onMouseClick});
    nextDialog();
}

// The entity can be held here after it has left the engine or lost its position, so both are
// checked besides the pointer. Callers must have made sure that m_engine is set.
bool DialogPopUp::speakerStillHere() const {
    return m_linkedEntity != nullptr && m_linkedEntity->engine() == m_engine->engine &&
           m_linkedEntity->get<Position2d>() != nullptr;
}

void DialogPopUp::refreshPosition(Event&) {
    if (m_bubble == nullptr || m_bubble->skin == nullptr || m_engine == nullptr || m_engine->cam == nullptr) {
        return;
    }
    if (!speakerStillHere()) {
        Monitoring::log(Criticality::warning,
                        formatText("The speaker {} has left the scene. PopUp will be centered.",
                                   inQuotes(m_linkedEntity == nullptr ? std::string() : m_linkedEntity->name())),
                        "popup");
        // This also stops the following, so the warning is not repeated on every frame.
        centreBubble();
        return;
    }
    const auto position = m_linkedEntity->get<Position2d>();
    const auto display = m_linkedEntity->get<Display>();
    // Measured once per speaker, as soon as an image with its data is there; until then each frame
    // tries again.
    if (display != nullptr && std::isnan(m_linkedBaseHeightOffset) && display->getImage() != nullptr &&
        display->getImage()->datas != nullptr) {
        // The sign is turned so that an image reaching above its origin gives a positive height:
        // an offset of -120 at scale 1 gives 120.
        m_linkedBaseHeightOffset = -(display->getImage()->getRealOffsetY() * display->get_scaleY());
    }
    // Until the speaker shows an image, the bubble stands on its feet.
    const double head = std::isnan(m_linkedBaseHeightOffset) ? 0 : m_linkedBaseHeightOffset;
    const auto& camera = *m_engine->cam;
    const auto bg = quorvent::tools::assets::Clip::display(m_skin.get(), "bg");
    // The strip of the view on either side of the pop-up's background. A view 1000 wide with a
    // background of 800 gives 100, which is subtracted to get from view to skin coordinates.
    const double margin = (camera.getSize().x - (bg == nullptr ? 0 : bg->width())) * 0.5;
    const double zoom = camera.getZoomScale();
    auto& bubble = *m_bubble->skin;
    double x = (position->coords->x - camera.getPosition().x) * zoom - margin;
    // The bubble's bottom edge ends up at the head. With the entity at 500, the camera at 200, a
    // head of 120, zoom 2 and a bubble 80 high, y is (500 - 200 - 120) * 2 - 80 = 280.
    double y = (position->coords->y - camera.getPosition().y - head) * zoom - bubble.height();
    // Both edges of the bubble stay in the view, the left one first when the bubble is wider than the view.
    const double left = bubble.width() * 0.5 - margin;
    const double right = camera.getSize().x - margin - bubble.width() * 0.5;
    // The max is applied last, so the left limit wins. In a view of 1000 with margin 100, a bubble
    // 200 wide may range from 0 to 800; one 1200 wide gives limits 500 and 300, and x becomes 500.
    x = std::max(left, std::min(x, right));
    const double bottom = getHeight() - bubble.height();
    if (y < 0) {
        y = 0;
    } else if (y > bottom) {
        y = bottom;
    }
    bubble.setX(x);
    bubble.setY(y);
}

void DialogPopUp::closeDialog() {
    follow(false);
    // Keeps the pop-up alive to the end of this method, as the removal may drop the last other
    // owner. It throws if no shared_ptr owns the pop-up.
    const auto self = shared_from_this();
    if (m_engine != nullptr && m_engine->popupSystem != nullptr) {
        m_engine->popupSystem->removePopUp(*this);
    }
    if (m_dialogEnded) {
        // The callback is moved out before it runs, so that a second closeDialog, even one made
        // from inside it, does not run it again.
        const Ended ended = std::exchange(m_dialogEnded, nullptr);
        ended();
    }
}

void DialogPopUp::onClose() {
    follow(false);
    if (m_tapDelay) {
        platform::utils::clearTimeout(*m_tapDelay);
        m_tapDelay.reset();
    }
    if (m_skin != nullptr) {
        m_skin->removeEventListener(MouseEvent::CLICK, {this, &DialogPopUp::onMouseClick});
    }
    m_engine = nullptr;
    if (m_bubble != nullptr) {
        // The skin is taken off its parent before deleteBubble, which lets go only of the bubble's
        // inner parts.
        if (m_bubble->skin != nullptr && m_bubble->skin->parent() != nullptr) {
            m_bubble->skin->parent()->removeChild(m_bubble->skin.get());
        }
        m_bubble->deleteBubble();
        m_bubble = nullptr;
    }
}

} // namespace ui
