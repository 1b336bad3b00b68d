#pragma once

#include "platform/text/Fwd.h"
#include "quorvent/gui/loadingscreen/LoadingScreen.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quorvent::gui::loadingscreen {

// The default loading screen: a translucent rectangle the size of the viewport with the percentage
// loaded centred on it, and the loading message (or "Please wait...") under it.
class TextLoadingScreen : public LoadingScreen {
public:
    // Colours are 0xRRGGBB. The content is made for the stage's size and joins the screen on init.
    TextLoadingScreen(std::uint32_t backgroundColor, double backgroundAlpha, std::uint32_t textColor);

    // Also stretches the content over the viewport.
    void setViewport(double width, double height) override;
    // "Loading : " + percent + "%\n" + message. The percent is rounded up but reads 100 only once the
    // progress is complete.
    void updateDisplay(double progress, std::optional<std::string_view> message);
    [[nodiscard]] std::shared_ptr<platform::display::DisplayObject> createDefaultScreen(std::uint32_t backgroundColor,
                                                                                        double backgroundAlpha,
                                                                                        std::uint32_t textColor);

private:
    std::shared_ptr<platform::text::TextField> m_percentTxtField;
};

} // namespace quorvent::gui::loadingscreen
