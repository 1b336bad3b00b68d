#pragma once

#include "platform/display/MovieClip.h"

namespace skerrowin::fla {

// A reload button's art; nothing in the game shows it.
class reloadBtn : public platform::display::MovieClip {
public:
    reloadBtn();
};

} // namespace skerrowin::fla
