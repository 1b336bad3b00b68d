#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/gui/popUp/utils/ITransition.h"
#include "quorvent/signals/Signal.h"
#include "quorvent/standard/layer/utils/Anchor.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quorvent::gui::popUp::components {

// The component that makes an entity a pop-up: a skin made from an interface-library symbol, placed in
// its layer by an anchor (the point of the layer area) and a pivot (the point of the pop-up brought onto
// it), opened and closed through optional transitions. Concrete pop-ups derive from it, build their
// content in init and react in onOpen and onClose; store them on their entity as PopUp
// (`entity->add<PopUp>(popUp)`) and hold them by std::shared_ptr.
//
// A pop-up whose symbol does not exist has no skin: it is logged once, shows nothing, and every step
// that would touch the skin leaves it out.
class PopUp : public std::enable_shared_from_this<PopUp> {
public:
    using Callback = std::function<void()>;
    using AnchorPtr = std::shared_ptr<standard::layer::utils::Anchor>;
    using TransitionPtr = std::shared_ptr<utils::ITransition>;

    static constexpr std::string_view anchorPopupName = "anchorPopup";

    // The skin is a new instance of the symbol class skinClassName. A child of the skin named
    // "anchorPopup" becomes the pivot, replacing the one given. A null anchor is the top-left one.
    PopUp(std::string_view libName, std::string_view skinClassName, bool maskByOther, AnchorPtr anchor = nullptr,
          AnchorPtr pivot = nullptr, TransitionPtr openTransition = nullptr, TransitionPtr closeTransition = nullptr);
    virtual ~PopUp();
    PopUp(const PopUp&) = delete;
    PopUp& operator=(const PopUp&) = delete;

    // Null when the symbol class does not exist.
    std::shared_ptr<platform::display::DisplayObjectContainer> skin;
    std::string name;
    // Hidden while another pop-up is above it; otherwise it stays visible without mouse input.
    bool maskByOther;
    // The pop-up system shows its mask behind this pop-up while it is the top one.
    bool hasMaskBehind = false;
    // The skin goes below the layer's other children.
    bool addUnderOther = false;
    // The pop-up system made the entity and disposes of it.
    bool managedBySystem = false;
    bool opening = false;
    bool open = false;
    bool closing = false;

    virtual void stepOpen(Callback callback);
    virtual void stepClose(Callback callback);
    virtual void startOpen(Callback callback);
    virtual void startClose(Callback callback);
    // Both sides; a negative side counts the skin's own size.
    virtual void setUtilityWidth(double width, double height);
    // Puts the skin's origin on the anchor point of a width × height area, then moves it back by the
    // pivot point of the pop-up's size.
    virtual void relocate(double width, double height);
    virtual void onOpen();
    virtual void onClose();
    virtual void init();
    // The utility side when not negative, else the skin's (0 without a skin).
    [[nodiscard]] virtual double getWidth() const;
    [[nodiscard]] virtual double getHeight() const;
    virtual void display(platform::display::DisplayObjectContainer* container);

    [[nodiscard]] const AnchorPtr& getAnchor() const { return m_anchor; }
    [[nodiscard]] const AnchorPtr& getPivot() const { return m_pivot; }

protected:
    AnchorPtr m_anchor;
    AnchorPtr m_pivot;
    TransitionPtr m_openTransition;
    TransitionPtr m_closeTransition;
    double m_utilityWidth = -1;
    double m_utilityHeight = -1;

private:
    // Runs step once the transition completes; without a transition or a skin to animate, at once.
    void runTransition(const TransitionPtr& transition, signals::SlotPtr<>& slot, void (PopUp::*step)(Callback),
                       Callback callback);
    void dropPendingSlot(const TransitionPtr& transition, signals::SlotPtr<>& slot);

    signals::SlotPtr<> m_openSlot;
    signals::SlotPtr<> m_closeSlot;
};

} // namespace quorvent::gui::popUp::components
