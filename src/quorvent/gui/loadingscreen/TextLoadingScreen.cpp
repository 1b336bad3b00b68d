/*
 * Builds a plain text loading screen and keeps its caption current. The constructor fixes the
 * viewport, has the content built to that size, and gives the base class a callback that forwards
 * progress and message to updateDisplay. The text field is shared between the display tree and
 * this object, so an update rewrites the caption in place and builds nothing anew.
 */
#include "quorvent/gui/loadingscreen/TextLoadingScreen.h"

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/ecma/NumberToString.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

#include <cmath>

namespace quorvent::gui::loadingscreen {

using platform::text::TextField;
using platform::text::TextFormat;
using platform::text::TextFormatAlign;

namespace {

// Rounded up, so that any progress shows, but a progress short of complete never reads 100.
std::int32_t percentOf(double progress) {
    // Written as a negation so that NaN, which fails any comparison, also gives 0 and never
    // reaches the integer cast.
    if (!(progress > 0)) {
        return 0;
    }
    if (progress >= 1) {
        return 100;
    }
    // 0.001 gives 0.1 and reads 1; 0.425 gives 42.5 and reads 43; 0.995 gives 99.5, rounds to 100
    // and is capped at 99.
    const double percent = std::ceil(progress * 10000 * 0.01);
    return static_cast<std::int32_t>(std::fmin(percent, 99.0));
}

} // namespace

TextLoadingScreen::TextLoadingScreen(std::uint32_t backgroundColor, double backgroundAlpha, std::uint32_t textColor)
    : LoadingScreen(nullptr, nullptr) {
    // Must come before setContent, because createDefaultScreen takes its sizes from the viewport.
    setViewport(-1, -1);
    // The callback holds a bare this, so it must not be called once the screen is gone.
    setContent(createDefaultScreen(backgroundColor, backgroundAlpha, textColor),
               [this](double progress, std::optional<std::string_view> message) { updateDisplay(progress, message); });
}

void TextLoadingScreen::setViewport(double width, double height) {
    LoadingScreen::setViewport(width, height);
    // The constructor sets the viewport before there is content to stretch.
    if (content() != nullptr) {
        content()->setWidth(viewportX());
        content()->setHeight(viewportY());
    }
}

void TextLoadingScreen::updateDisplay(double progress, std::optional<std::string_view> message) {
    // The default text stands in for an absent message; one that is present but empty leaves the
    // second line blank.
    m_percentTxtField->setText("Loading : " + platform::ecma::numberToString(percentOf(progress)) + "%\n" +
                               std::string(message.value_or("Please wait...")));
}

// Also replaces m_percentTxtField, so later updates go to the screen built last.
std::shared_ptr<platform::display::DisplayObject> TextLoadingScreen::createDefaultScreen(std::uint32_t backgroundColor,
                                                                                         double backgroundAlpha,
                                                                                         std::uint32_t textColor) {
    const auto background = std::make_shared<platform::display::Shape>();
    background->graphics().beginFill(backgroundColor, backgroundAlpha);
    background->graphics().drawRect(0, 0, viewportX(), viewportY());
    background->graphics().endFill();

    m_percentTxtField = std::make_shared<TextField>();
    TextFormat format;
    format.align = TextFormatAlign::center;
    format.size = 32;
    m_percentTxtField->setDefaultTextFormat(format);
    m_percentTxtField->setTextColor(textColor);
    m_percentTxtField->setWidth(viewportX());
    // A box one fifth of the height, centred: in an 800 by 600 viewport it is 800 by 120 at (0,
    // 240).
    m_percentTxtField->setHeight(viewportY() * 0.2);
    m_percentTxtField->setX(viewportX() * 0.5 - m_percentTxtField->width() * 0.5);
    m_percentTxtField->setY(viewportY() * 0.5 - m_percentTxtField->height() * 0.5);

    const auto screen = std::make_shared<platform::display::Sprite>();
    // Children are drawn in the order they are added, so the background must go in before the
    // text.
    screen->addChild(background);
    screen->addChild(m_percentTxtField);
    return screen;
}

} // namespace quorvent::gui::loadingscreen
