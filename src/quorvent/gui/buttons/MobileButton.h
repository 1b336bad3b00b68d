#pragma once

#include "platform/events/Fwd.h"
#include "quorvent/gui/buttons/ButtonBase.h"

#include <memory>
#include <vector>

namespace quorvent::gui::buttons {

// A button driven by the pointer (mouse or touch) on its click zone: the pointer over the zone shows the
// hover look (the rollover frame) until it leaves the zone (or something comes over it); a press shows the
// press frame; a release on the zone ends the press and counts as a release (inputUp), whose hover look
// lasts as long; sliding off the zone while pressed ends the press with no callback. Without a press only the
// pointer coming over, the press (and, over the zone, the leaving) is listened to; a disabled button listens
// to nothing, and once enabled under the pointer shows the hover look at once.
class MobileButton : public ButtonBase {
public:
    MobileButton(std::vector<ClipPtr> skins, ClipPtr zoneClick, ButtonOptions options = {});
    MobileButton(ClipPtr skin, ClipPtr zoneClick, ButtonOptions options = {});
    // The zone may outlive the button: its listeners go with the button.
    ~MobileButton() override;

    void reset() override;
    void enable() override;
    void disable() override;
    void deleteButton() override;

    void onMouseUp(platform::events::MouseEvent& event);
    void onMouseOver(platform::events::MouseEvent& event);
    void onMouseOut(platform::events::MouseEvent& event);
    void onMouseDown(platform::events::MouseEvent& event);
    void clearAllListeners();

private:
    void listenForPress();
    // Whether the pointer, where it last was, is on the zone and on nothing above it.
    [[nodiscard]] bool pointerOnZone() const;
    // Back to listening for a press, on the idle frame of the current state.
    void endPress();
};

} // namespace quorvent::gui::buttons
