#pragma once

#include "platform/display/Fwd.h"

#include <memory>
#include <string>

namespace quorvent::gui::debug {

// Where the debug system shows its texts.
class IDebugUi {
public:
    virtual ~IDebugUi() = default;

    virtual void show(bool visible) = 0;
    // Adds a text, read as HTML.
    virtual void log(const std::string& text) = 0;
    // The display object the owner adds to its display tree.
    virtual std::shared_ptr<platform::display::DisplayObject> getUi() = 0;
};

} // namespace quorvent::gui::debug
