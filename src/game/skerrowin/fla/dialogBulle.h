#pragma once

#include "platform/display/MovieClip.h"
#include "platform/text/Fwd.h"

#include <memory>

namespace skerrowin::fla {

// The speech bubble: its background (frame 1 for the avatar, 2 for anyone else) and its text, centred on x = 0.
class dialogBulle : public platform::display::MovieClip {
public:
    dialogBulle();

    std::shared_ptr<platform::display::MovieClip> bgBulle;
    std::shared_ptr<platform::text::TextField> content;
};

} // namespace skerrowin::fla
