#pragma once

#include "platform/text/TextFieldAutoSize.h"
#include "quorvent/gui/buttons/MobileButton.h"
#include "quorvent/gui/buttons/TitleOptions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvent::gui::buttons {

// A pointer button with a title written, as markup, into a text field child of its first skin clip, on
// every frame it shows; optionally a background child of the skin is sized to the title. A skin without
// that text field is a plain button.
class TextButton : public MobileButton {
public:
    static constexpr std::string_view defaultTextFieldName = "title";

    TextButton(std::vector<ClipPtr> skins, std::optional<std::string> text, ClipPtr zoneClick,
               ButtonOptions options = {}, TitleOptions title = {});
    TextButton(ClipPtr skin, std::optional<std::string> text, ClipPtr zoneClick, ButtonOptions options = {},
               TitleOptions title = {});

    // Then rewrites the title into the text field of the frame now shown.
    void buttonsGoToAndStop(Frame frame) override;
    // Nothing without a title or without the text field.
    virtual void updateTitle();
    const std::optional<std::string>& set_text(std::optional<std::string> text);
    // A colour (0xRRGGBB) for the title, or none to go back to the text field's first colour; shown from
    // the next title update on.
    virtual void setTextColor(std::optional<std::uint32_t> color);
    // The background child of that name gets the title's height plus the margin above and below; the
    // title sits the margin below its top, and the click zone takes its height.
    virtual void setBackgroundAutoSize(std::string backgroundName, double margin);
    virtual void setAutoSize(platform::text::TextFieldAutoSize autoSize);
    [[nodiscard]] const std::optional<std::string>& get_text() const { return m_text; }

private:
    std::optional<std::string> m_text;
    std::string m_textFieldName;
    bool m_embedFonts;
    platform::text::TextFieldAutoSize m_autoSize = platform::text::TextFieldAutoSize::none;
    std::optional<std::uint32_t> m_textColor;
    std::optional<std::uint32_t> m_initColor;
    std::optional<std::string> m_bgName;
    double m_offsetBetweenBgAndTitle = 0;
};

} // namespace quorvent::gui::buttons
