#pragma once

#include "platform/display/Fwd.h"

#include <optional>
#include <string_view>

namespace quorvent::gui::loadingscreen {

// What covers the game while assets load: the progress system attaches it, shows and hides it and
// gives it the progress (0 to 1) with the current loading message, if any.
class ILoadingScreen {
public:
    virtual ~ILoadingScreen() = default;

    virtual void update(double progress, std::optional<std::string_view> message) = 0;
    virtual void show(bool visible) = 0;
    // A negative side stands for the stage's.
    virtual void setViewport(double width, double height) = 0;
    // Takes the screen out of its container and returns that container; null when it had none.
    virtual platform::display::DisplayObjectContainer* removeFromContainer() = 0;
    [[nodiscard]] virtual bool isShown() const = 0;
    // Sets the viewport, then puts the content on the screen.
    virtual void init(double width, double height) = 0;
    [[nodiscard]] virtual platform::display::DisplayObjectContainer* getContainer() const = 0;
    // Takes the content off the screen and forgets it.
    virtual void deleteContent() = 0;
    // Adds the screen on top of the container's children.
    virtual void addToContainer(platform::display::DisplayObjectContainer& container) = 0;
};

} // namespace quorvent::gui::loadingscreen
