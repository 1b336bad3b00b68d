#pragma once

#include "platform/display/MovieClip.h"

#include <memory>

namespace platform::text {
class TextField;
}

namespace skerrowin::fla {

// One item shown large: its name and its description.
class itemDisplay : public platform::display::MovieClip {
public:
    itemDisplay();

    std::shared_ptr<platform::text::TextField> desc;
    std::shared_ptr<platform::text::TextField> title;
};

} // namespace skerrowin::fla
