#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/gui/buttons/ButtonOptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace quorvent::gui::buttons {

// A button made of skin clips sharing one eight-frame layout (moved to the same frame together) and a
// click zone. It keeps the enabled, selected and frozen states and the callbacks; the input operations
// are called by a pointer handler (MobileButton). While frozen, the input operations do nothing.
class ButtonBase {
public:
    using ClipPtr = std::shared_ptr<platform::display::MovieClip>;
    using Callback = std::function<void()>;
    // A frame number (from 1) or a frame label.
    using Frame = std::variant<std::int32_t, std::string_view>;

    static constexpr std::int32_t standard = 1;
    static constexpr std::int32_t standard_rollover = 2;
    static constexpr std::int32_t standard_press = 3;
    static constexpr std::int32_t standard_disable = 4;
    static constexpr std::int32_t selected = 5;
    static constexpr std::int32_t selected_rollover = 6;
    static constexpr std::int32_t selected_press = 7;
    static constexpr std::int32_t selected_disable = 8;

    // The click zone is the given clip when it is not the first skin clip, else the first skin clip.
    // Null skin clips are left out; a button without any clip is logged and has nothing to show.
    ButtonBase(std::vector<ClipPtr> skins, ClipPtr zoneClick, ButtonOptions options = {});
    ButtonBase(ClipPtr skin, ClipPtr zoneClick, ButtonOptions options = {});
    virtual ~ButtonBase() = default;
    ButtonBase(const ButtonBase&) = delete;
    ButtonBase& operator=(const ButtonBase&) = delete;

    virtual void unfreeze() { m_frozen = false; }
    // Only a selectable button takes the value; the frame stays.
    virtual void toggleSelected(bool value);
    // Then shows the idle frame of the resulting state.
    virtual void setSelected(bool value);
    virtual void setEnabled(bool value);
    virtual void setCanBeSelected(bool value);
    virtual void setAdditionalRefreshFunction(Callback function) { m_additionalRefreshFunction = std::move(function); }
    // Enabled, not selected, not frozen, without callbacks, on the standard frame.
    virtual void reset();
    virtual void onUnselect(Callback callback) { m_onUnselect = std::move(callback); }
    virtual void onSelect(Callback callback) { m_onSelect = std::move(callback); }
    virtual void onPress(Callback callback) { m_onPress = std::move(callback); }
    virtual void onOver(Callback callback) { m_onOver = std::move(callback); }
    virtual void onOut(Callback callback) { m_onOut = std::move(callback); }
    [[nodiscard]] virtual bool isSelected() const { return m_selected; }
    [[nodiscard]] virtual bool isEnabled() const { return m_enabled; }
    // The standard frames become 5 to 8 and the selected ones 1 to 4.
    virtual void invertStandardAndSelectedFrames();
    // Toggles the selection of a selectable button, shows the rollover frame of the new state, then calls
    // onSelect (a button that cannot be selected, or one now selected) or onUnselect.
    virtual void inputUp();
    virtual void inputOver();
    virtual void inputOut();
    virtual void inputDown();
    [[nodiscard]] virtual const std::vector<ClipPtr>& getClips() const { return m_buttons; }
    // The first skin clip, or null.
    [[nodiscard]] virtual ClipPtr getClip() const;
    virtual void freeze() { m_frozen = true; }
    virtual void forceRefresh() {}
    // Every skin clip passes the pointer to its children, and takes it itself only when it is the zone.
    virtual void enableOnlyZoneClick();
    virtual void enable();
    virtual void disable();
    // Drops the callbacks, the skin clips and the click zone.
    virtual void deleteButton();
    // The five callbacks; the refresh function stays.
    virtual void clearCallbacks();
    // Every skin clip goes to the frame and stops; then the zone rule and the refresh function.
    virtual void buttonsGoToAndStop(Frame frame);

    [[nodiscard]] bool isFrozen() const { return m_frozen; }
    [[nodiscard]] const ClipPtr& getZoneClick() const { return m_buttonClick; }

protected:
    // The frames of the current selection state.
    [[nodiscard]] std::int32_t idleFrame() const;
    [[nodiscard]] std::int32_t rolloverFrame() const;
    [[nodiscard]] std::int32_t pressFrame() const;
    [[nodiscard]] std::int32_t disableFrame() const;
    void setZoneButtonMode(bool value);

    std::vector<ClipPtr> m_buttons;
    ClipPtr m_buttonClick;
    bool m_zoneClickDefined = false;
    std::int32_t m_standardFrame = standard;
    std::int32_t m_standardRolloverFrame = standard_rollover;
    std::int32_t m_standardPressFrame = standard_press;
    std::int32_t m_standardDisableFrame = standard_disable;
    std::int32_t m_selectedFrame = selected;
    std::int32_t m_selectedRolloverFrame = selected_rollover;
    std::int32_t m_selectedPressFrame = selected_press;
    std::int32_t m_selectedDisableFrame = selected_disable;
    bool m_selected = false;
    bool m_enabled = true;
    bool m_frozen = false;
    bool m_canBeSelected;
    bool m_buttonMode;
    Callback m_onPress;
    Callback m_onOver;
    Callback m_onOut;
    Callback m_onSelect;
    Callback m_onUnselect;
    Callback m_additionalRefreshFunction;
};

} // namespace quorvent::gui::buttons
