#pragma once

#include "platform/display/MovieClip.h"
#include "platform/text/Fwd.h"

#include <memory>

namespace skerrowin::fla {

// A block of text of the texts pop-up.
class textBlock : public platform::display::MovieClip {
public:
    textBlock();

    std::shared_ptr<platform::text::TextField> content;
};

} // namespace skerrowin::fla
