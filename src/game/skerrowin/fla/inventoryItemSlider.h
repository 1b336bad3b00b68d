#pragma once

#include "platform/display/MovieClip.h"
#include "platform/text/Fwd.h"

#include <memory>

namespace skerrowin::fla {

// One item button of the inventory pop-up: a text button with the eight button frames.
class inventoryItemSlider : public platform::display::MovieClip {
public:
    inventoryItemSlider();

    std::shared_ptr<platform::display::MovieClip> zoneClick;
    std::shared_ptr<platform::text::TextField> title;
};

} // namespace skerrowin::fla
