#pragma once

#include "platform/display/MovieClip.h"

namespace skerrowin::fla {

// A close button's art; the game takes its close buttons from the pop-ups that hold one.
class closeBtn : public platform::display::MovieClip {
public:
    closeBtn();
};

} // namespace skerrowin::fla
