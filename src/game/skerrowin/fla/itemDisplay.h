#pragma once

#include "platform/display/MovieClip.h"
#include "platform/text/Fwd.h"

#include <memory>

namespace skerrowin::fla {

// One item shown large: its name, its picture (fitted into the 100 x 100 square of "picture") and its
// description.
class itemDisplay : public platform::display::MovieClip {
public:
    itemDisplay();

    std::shared_ptr<platform::text::TextField> desc;
    std::shared_ptr<platform::text::TextField> title;
    std::shared_ptr<platform::display::MovieClip> picture;
};

} // namespace skerrowin::fla
