#pragma once

#include "game/hud/components/HudElement.h"
#include "platform/display/Fwd.h"
#include "platform/text/Fwd.h"

#include <memory>
#include <string>

namespace hud::components::impl {

// A development aid: a 300 × 30 strip in the bottom left corner that reads the pointer's scene coordinates
// and the name of the entity under it, empty while the pointer is off the scene.
class CoordHud : public HudElement {
public:
    CoordHud();

    void update(double time) override;
    // The value truncated toward zero at three decimals, written the runtime's way.
    [[nodiscard]] static std::string convertFloat(double value);

    [[nodiscard]] const std::shared_ptr<platform::text::TextField>& textField() const { return m_txtField; }

private:
    static std::shared_ptr<platform::display::MovieClip> createSkin();

    std::shared_ptr<platform::text::TextField> m_txtField;
};

} // namespace hud::components::impl
