#pragma once

#include "platform/display/MovieClip.h"

#include <memory>

namespace skerrowin::fla::hud {

// The HUD's inventory button with its counter of new items.
class inventory : public platform::display::MovieClip {
public:
    inventory();

    std::shared_ptr<platform::display::MovieClip> notif;
    std::shared_ptr<platform::display::MovieClip> btnInventory;
};

} // namespace skerrowin::fla::hud
