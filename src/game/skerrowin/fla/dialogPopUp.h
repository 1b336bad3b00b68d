#pragma once

#include "platform/display/MovieClip.h"

#include <memory>

namespace skerrowin::fla {

// The dialog pop-up: a background over the whole design area that takes the taps.
class dialogPopUp : public platform::display::MovieClip {
public:
    dialogPopUp();

    std::shared_ptr<platform::display::MovieClip> bg;
};

} // namespace skerrowin::fla
