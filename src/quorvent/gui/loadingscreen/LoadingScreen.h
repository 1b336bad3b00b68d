#pragma once

#include "platform/display/Sprite.h"
#include "quorvent/gui/loadingscreen/ILoadingScreen.h"

#include <functional>
#include <limits>
#include <memory>

namespace quorvent::gui::loadingscreen {

// A loading screen showing any display object, with the progress handed to a function. Held by
// std::shared_ptr (addToContainer adds the screen itself).
class LoadingScreen : public platform::display::Sprite,
                      public ILoadingScreen,
                      public std::enable_shared_from_this<LoadingScreen> {
public:
    using UpdateFunction = std::function<void(double progress, std::optional<std::string_view> message)>;

    // Either may be null: no content, or progress that goes nowhere.
    LoadingScreen(std::shared_ptr<platform::display::DisplayObject> display, UpdateFunction updateFunc);

    void update(double progress, std::optional<std::string_view> message) override;
    void show(bool visible) override { setVisible(visible); }
    // Negative sides become the application stage's; zero, positive and NaN sides are kept as given.
    void setViewport(double width, double height) override;
    platform::display::DisplayObjectContainer* removeFromContainer() override;
    [[nodiscard]] bool isShown() const override { return visible(); }
    void init(double width, double height) override;
    [[nodiscard]] platform::display::DisplayObjectContainer* getContainer() const override { return parent(); }
    void deleteContent() override;
    void addToContainer(platform::display::DisplayObjectContainer& container) override;

    [[nodiscard]] double viewportX() const { return m_viewportX; }
    [[nodiscard]] double viewportY() const { return m_viewportY; }

protected:
    // For screens that can build their content only once constructed.
    void setContent(std::shared_ptr<platform::display::DisplayObject> display, UpdateFunction updateFunc);
    [[nodiscard]] const std::shared_ptr<platform::display::DisplayObject>& content() const { return m_display; }

private:
    UpdateFunction m_updateFunc;
    std::shared_ptr<platform::display::DisplayObject> m_display;
    double m_viewportX = std::numeric_limits<double>::quiet_NaN();
    double m_viewportY = std::numeric_limits<double>::quiet_NaN();
};

} // namespace quorvent::gui::loadingscreen
