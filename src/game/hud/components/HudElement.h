#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/standard/layer/utils/Fwd.h"

#include <memory>
#include <string>

namespace hud::components {

// One fixed control of the HUD: a skin the HUD system puts on its layer and keeps on a point of the layer
// (the anchor) by a point of its own (the pivot) whenever the layer is resized. Store it on its entity
// under this class (`entity->add<HudElement>(element)`) so that the system finds it.
//
// An element without a skin is neither shown nor placed.
class HudElement {
public:
    using SkinPtr = std::shared_ptr<platform::display::DisplayObjectContainer>;
    using AnchorPtr = std::shared_ptr<quorvent::standard::layer::utils::Anchor>;

    static constexpr const char* debugZoneName = "HudDebugZone";

    HudElement(std::string name, SkinPtr skin, AnchorPtr anchor, AnchorPtr pivot);
    virtual ~HudElement() = default;
    HudElement(const HudElement&) = delete;
    HudElement& operator=(const HudElement&) = delete;

    // Once a frame, with the elapsed seconds.
    virtual void update(double time);
    virtual void show(bool visible);
    // Moves the skin back by the pivot point of its size at once.
    virtual void setPivot(AnchorPtr pivot);
    // Places the skin again in its parent's area when it has one.
    virtual void setAnchor(AnchorPtr anchor);
    // The skin's origin on the anchor point of a width × height area, then moved back by the pivot point of
    // the skin's own size.
    virtual void relocate(double width, double height);
    // Whether the skin and its children take the pointer.
    virtual void active(bool enabled);

    [[nodiscard]] const AnchorPtr& getAnchor() const { return m_anchor; }
    [[nodiscard]] const AnchorPtr& getPivot() const { return m_pivot; }

    SkinPtr skin;
    std::string name;

private:
    // A hidden half-transparent red box over the skin's area as it is made, to see the element's extent.
    void initDebugZone();

    AnchorPtr m_pivot;
    std::shared_ptr<platform::display::Sprite> m_debugZone;
    AnchorPtr m_anchor;
};

} // namespace hud::components
