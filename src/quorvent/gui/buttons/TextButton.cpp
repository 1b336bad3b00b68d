/*
 * Keeps a title written in the first skin clip while the pointer handling moves the skins between
 * frames. The setters for the text, the background and the auto-size store their value and then
 * call updateTitle, which applies all the stored values again; setTextColor only stores. Frame
 * changes made by the inherited handlers arrive through the buttonsGoToAndStop override, so the
 * title is rewritten after each of them.
 */
#include "quorvent/gui/buttons/TextButton.h"

#include "platform/display/MovieClip.h"
#include "platform/text/TextField.h"
#include "quorvent/tools/assets/Clip.h"

#include <utility>

namespace quorvent::gui::buttons {

using tools::assets::Clip;

TextButton::TextButton(std::vector<ClipPtr> skins, std::optional<std::string> text, ClipPtr zoneClick,
                       ButtonOptions options, TitleOptions title)
    : MobileButton(std::move(skins), std::move(zoneClick), options),
      m_textFieldName(std::move(title.textFieldName).value_or(std::string(defaultTextFieldName))),
      m_embedFonts(title.embedFonts) {
    // Frame changes during the base construction cannot reach this class's override, so the title
    // is first written here. No colour is chosen yet, so the one read next is not one set by
    // updateTitle.
    set_text(std::move(text));
    if (const auto field = Clip::tf(getClip().get(), m_textFieldName)) {
        m_initColor = field->textColor();
    }
}

TextButton::TextButton(ClipPtr skin, std::optional<std::string> text, ClipPtr zoneClick, ButtonOptions options,
                       TitleOptions title)
    : TextButton(std::vector<ClipPtr>{std::move(skin)}, std::move(text), std::move(zoneClick), options,
                 std::move(title)) {}

void TextButton::buttonsGoToAndStop(Frame frame) {
    MobileButton::buttonsGoToAndStop(frame);
    updateTitle();
}

// Passing none leaves the text already in the field, because updateTitle then returns at once.
const std::optional<std::string>& TextButton::set_text(std::optional<std::string> text) {
    m_text = std::move(text);
    updateTitle();
    return m_text;
}

void TextButton::setTextColor(std::optional<std::uint32_t> color) {
    // If the field was not found at construction there is no first colour, and passing none makes
    // updateTitle leave the colour alone.
    m_textColor = color.has_value() ? color : m_initColor;
}

void TextButton::setBackgroundAutoSize(std::string backgroundName, double margin) {
    m_bgName = std::move(backgroundName);
    m_offsetBetweenBgAndTitle = margin;
    updateTitle();
}

void TextButton::setAutoSize(platform::text::TextFieldAutoSize autoSize) {
    m_autoSize = autoSize;
    updateTitle();
}

void TextButton::updateTitle() {
    if (!m_text.has_value()) {
        return;
    }
    const ClipPtr skin = getClip();
    const auto field = Clip::tf(skin.get(), m_textFieldName);
    if (field == nullptr) {
        return;
    }
    field->setAutoSize(m_autoSize);
    field->setEmbedFonts(m_embedFonts);
    field->setHtmlText(*m_text);
    // The field keeps a colour once set, so the first colour is written back too.
    if (m_textColor.has_value()) {
        field->setTextColor(*m_textColor);
    }
    if (!m_bgName.has_value()) {
        return;
    }
    const auto background = Clip::display(skin.get(), *m_bgName);
    if (background == nullptr) {
        return;
    }
    // The height is read only now, after the auto-size, fonts and text that can change it. With a
    // title 20 high, a margin of 5 and a background at y 10, the background becomes 30 high and
    // the title moves to y 15.
    background->setHeight(field->height() + 2 * m_offsetBetweenBgAndTitle);
    field->setY(background->y() + m_offsetBetweenBgAndTitle);
    if (m_buttonClick != nullptr) {
        m_buttonClick->setHeight(background->height());
    }
}

} // namespace quorvent::gui::buttons
