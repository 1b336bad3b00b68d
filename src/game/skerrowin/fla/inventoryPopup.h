#pragma once

#include "platform/display/MovieClip.h"

#include <memory>

namespace skerrowin::fla {

// The inventory pop-up: the item list, the place of the item shown and the close button.
class inventoryPopup : public platform::display::MovieClip {
public:
    inventoryPopup();

    std::shared_ptr<platform::display::MovieClip> displayContainer;
    std::shared_ptr<platform::display::MovieClip> closeBtn;
    std::shared_ptr<platform::display::MovieClip> slider;
};

} // namespace skerrowin::fla
