#pragma once

#include "platform/display/Fwd.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::display {

// One frame of a MovieClip: an optional label and the objects shown on it, bottom first. An object
// listed on several frames stays the same child while the clip moves between them.
struct MovieClipFrame {
    std::string label;
    std::vector<std::shared_ptr<DisplayObject>> children;
};

} // namespace platform::display
