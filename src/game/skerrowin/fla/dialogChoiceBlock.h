#pragma once

#include "platform/display/MovieClip.h"
#include "platform/text/Fwd.h"

#include <memory>

namespace skerrowin::fla {

// One answer of the choice pop-up: a text button with the eight button frames.
class dialogChoiceBlock : public platform::display::MovieClip {
public:
    dialogChoiceBlock();

    std::shared_ptr<platform::display::MovieClip> zoneClick;
    std::shared_ptr<platform::text::TextField> title;
};

} // namespace skerrowin::fla
