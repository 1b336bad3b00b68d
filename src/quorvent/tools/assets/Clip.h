#pragma once

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Fwd.h"
#include "platform/text/Fwd.h"

#include <memory>
#include <string_view>

namespace quorvent::tools::assets {

// Named parts of a skin: the direct child of that name, as the kind asked for. A null container or a
// missing child gives null, and the caller decides; a child of another kind gives null and a warning.
class Clip {
public:
    Clip() = delete;

    static std::shared_ptr<platform::display::DisplayObject> display(
        const platform::display::DisplayObjectContainer* container, std::string_view name);
    static std::shared_ptr<platform::display::DisplayObjectContainer> doc(
        const platform::display::DisplayObjectContainer* container, std::string_view name);
    static std::shared_ptr<platform::text::TextField> tf(const platform::display::DisplayObjectContainer* container,
                                                         std::string_view name);
    static std::shared_ptr<platform::display::MovieClip> mc(const platform::display::DisplayObjectContainer* container,
                                                            std::string_view name);
};

} // namespace quorvent::tools::assets
