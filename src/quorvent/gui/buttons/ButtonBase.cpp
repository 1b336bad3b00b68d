/*
 * Moves a set of skin clips together through the frames of a button and reports input through
 * callbacks. The selected flag picks between two families of frames, standard and selected, and
 * the kind of input or the enabled state picks the frame within the family. Input handlers change
 * state first, then the clips, and run their callback last. Frame changes pass through one method,
 * which also renews the mouse settings and runs the extra refresh function.
 */
#include "quorvent/gui/buttons/ButtonBase.h"

#include "platform/display/MovieClip.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

namespace quorvent::gui::buttons {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;

namespace {

// Runs a copy, so that a callback may replace or clear itself (reset, deleteButton) while it runs.
void call(const ButtonBase::Callback& callback) {
    if (callback) {
        ButtonBase::Callback running = callback;
        running();
    }
}

} // namespace

ButtonBase::ButtonBase(std::vector<ClipPtr> skins, ClipPtr zoneClick, ButtonOptions options)
    : m_canBeSelected(options.canBeSelected), m_buttonMode(options.buttonMode) {
    // Null skins are dropped here, which is why the loops over m_buttons use the clips unchecked.
    std::copy_if(skins.begin(), skins.end(), std::back_inserter(m_buttons),
                 [](const ClipPtr& clip) { return clip != nullptr; });
    if (m_buttons.empty()) {
        Monitoring::log(Criticality::error, "Button without any skin clip: it shows nothing and takes no input",
                        "button");
    }
    for (const auto& clip : m_buttons) {
        clip->setTabChildren(false);
        clip->setTabEnabled(false);
    }
    // A zone that is the first skin itself counts as no separate zone; otherwise
    // enableOnlyZoneClick would switch off the mouse on the very clip to be clicked.
    if (zoneClick != nullptr && zoneClick != getClip()) {
        m_buttonClick = std::move(zoneClick);
        m_zoneClickDefined = true;
    } else {
        m_buttonClick = getClip();
        m_zoneClickDefined = false;
    }
    enableOnlyZoneClick();
    // Clears the callbacks too, so they have to be set after construction.
    ButtonBase::reset();
}

ButtonBase::ButtonBase(ClipPtr skin, ClipPtr zoneClick, ButtonOptions options)
    : ButtonBase(std::vector<ClipPtr>{std::move(skin)}, std::move(zoneClick), options) {}

ButtonBase::ClipPtr ButtonBase::getClip() const {
    return m_buttons.empty() ? nullptr : m_buttons.front();
}

std::int32_t ButtonBase::idleFrame() const {
    return m_selected ? m_selectedFrame : m_standardFrame;
}

std::int32_t ButtonBase::rolloverFrame() const {
    return m_selected ? m_selectedRolloverFrame : m_standardRolloverFrame;
}

std::int32_t ButtonBase::pressFrame() const {
    return m_selected ? m_selectedPressFrame : m_standardPressFrame;
}

std::int32_t ButtonBase::disableFrame() const {
    return m_selected ? m_selectedDisableFrame : m_standardDisableFrame;
}

void ButtonBase::setZoneButtonMode(bool value) {
    // When the option was off at construction, the zone's button mode is left alone.
    if (m_buttonMode && m_buttonClick != nullptr) {
        m_buttonClick->setButtonMode(value);
    }
}

void ButtonBase::toggleSelected(bool value) {
    if (m_canBeSelected) {
        m_selected = value;
    }
}

void ButtonBase::setSelected(bool value) {
    toggleSelected(value);
    // Runs neither m_onSelect nor m_onUnselect; those belong to inputUp.
    buttonsGoToAndStop(m_enabled ? idleFrame() : disableFrame());
}

void ButtonBase::setEnabled(bool value) {
    if (value == m_enabled) {
        return;
    }
    if (value) {
        enable();
    } else {
        disable();
    }
}

void ButtonBase::setCanBeSelected(bool value) {
    // The selection must be dropped while m_canBeSelected is still true, because toggleSelected
    // ignores changes afterwards and the button would stay selected.
    if (m_canBeSelected && !value) {
        setSelected(false);
    }
    m_canBeSelected = value;
}

void ButtonBase::reset() {
    m_enabled = true;
    m_selected = false;
    // The extra refresh function is not among these, so it survives and runs in the frame change
    // below.
    clearCallbacks();
    buttonsGoToAndStop(m_standardFrame);
    setZoneButtonMode(true);
    m_frozen = false;
}

void ButtonBase::invertStandardAndSelectedFrames() {
    // Assigns fixed frames rather than swapping, so a second call does not undo the first. The
    // clips keep their present frame until the next change.
    m_standardFrame = selected;
    m_standardRolloverFrame = selected_rollover;
    m_standardPressFrame = selected_press;
    m_standardDisableFrame = selected_disable;
    m_selectedFrame = standard;
    m_selectedRolloverFrame = standard_rollover;
    m_selectedPressFrame = standard_press;
    m_selectedDisableFrame = standard_disable;
}

void ButtonBase::inputDown() {
    // Frozen stops the four input handlers only; setSelected and setEnabled still work.
    if (m_frozen) {
        return;
    }
    buttonsGoToAndStop(pressFrame());
    call(m_onPress);
}

void ButtonBase::inputOver() {
    if (m_frozen) {
        return;
    }
    buttonsGoToAndStop(rolloverFrame());
    call(m_onOver);
}

void ButtonBase::inputOut() {
    if (m_frozen) {
        return;
    }
    buttonsGoToAndStop(idleFrame());
    call(m_onOut);
}

void ButtonBase::inputUp() {
    if (m_frozen) {
        return;
    }
    // A selectable button alternates: a release while unselected runs m_onSelect, the next one
    // m_onUnselect. On other buttons the toggle does nothing and each release runs m_onSelect.
    toggleSelected(!m_selected);
    // Chosen after the toggle, so the frame already belongs to the new selection state.
    buttonsGoToAndStop(rolloverFrame());
    call(!m_canBeSelected || m_selected ? m_onSelect : m_onUnselect);
}

void ButtonBase::enableOnlyZoneClick() {
    for (const auto& clip : m_buttons) {
        clip->setMouseChildren(true);
        // With a separate zone the skins stop taking the mouse themselves, while their children
        // still can.
        clip->setMouseEnabled(!m_zoneClickDefined);
    }
}

void ButtonBase::enable() {
    m_enabled = true;
    setZoneButtonMode(true);
    buttonsGoToAndStop(idleFrame());
}

void ButtonBase::disable() {
    m_enabled = false;
    setZoneButtonMode(false);
    buttonsGoToAndStop(disableFrame());
}

void ButtonBase::deleteButton() {
    clearCallbacks();
    // With no clips left, getClip gives null and later frame changes move nothing.
    m_buttons.clear();
    m_buttonClick = nullptr;
}

void ButtonBase::clearCallbacks() {
    m_onPress = nullptr;
    m_onOver = nullptr;
    m_onOut = nullptr;
    m_onSelect = nullptr;
    m_onUnselect = nullptr;
}

void ButtonBase::buttonsGoToAndStop(Frame frame) {
    for (const auto& clip : m_buttons) {
        // A frame is either a number or a label; only a missing label is reported.
        if (const auto* number = std::get_if<std::int32_t>(&frame)) {
            clip->gotoAndStop(*number);
        } else if (!clip->gotoAndStop(std::get<std::string_view>(frame))) {
            Monitoring::log(Criticality::warning,
                            formatText("Button clip \"{}\" has no frame labelled \"{}\"", clip->name(),
                                       std::get<std::string_view>(frame)),
                            "button");
        }
    }
    enableOnlyZoneClick();
    // Runs after the loop, so a refresh function that calls deleteButton does not empty m_buttons
    // in the middle of it.
    call(m_additionalRefreshFunction);
}

} // namespace quorvent::gui::buttons
