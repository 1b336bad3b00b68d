#pragma once

#include "platform/display/InteractiveObject.h"
#include "platform/display/PictureChanges.h"
#include "platform/display/RasterCache.h"
#include "platform/events/Fwd.h"
#include "platform/text/Fwd.h"
#include "platform/text/StyledText.h"
#include "platform/text/TextFieldAutoSize.h"
#include "platform/text/TextFieldType.h"
#include "platform/text/TextFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::text {

// A box of styled text laid out with pango. The text sits 2 pixels inside the box on every side and
// is clipped to it. Alignment is taken for the whole field from its first run. Text goes in as UTF-8;
// invalid bytes become U+FFFD and line ends become "\n". A text (or markup) set longer than maxCharacters is
// cut there, with one warning, and ended with "…" unless the field is an input field.
class TextField : public display::InteractiveObject {
public:
    TextField();
    ~TextField() override;

    // Sent after the user changed the text of an input field.
    static constexpr std::string_view CHANGE = "change";
    // Far more than any screen shows: laying text out costs about a hundred bytes a character.
    static constexpr std::size_t maxCharacters = 4096;

    [[nodiscard]] const std::string& text() const { return m_content.text(); }
    // Replaces the text; it takes the default format.
    void setText(std::string_view text);
    [[nodiscard]] std::string htmlText() const;
    // Replaces the text with the markup read over the default format (see HtmlText).
    void setHtmlText(std::string_view html);

    [[nodiscard]] const TextFormat& defaultTextFormat() const { return m_defaultFormat; }
    // For text set later: the fields that format sets replace those of the default format.
    void setDefaultTextFormat(const TextFormat& format);
    // Merges format into the characters [begin, end); begin -1 means the whole text, end -1 the one
    // character at begin. Indexes count code points.
    void setTextFormat(const TextFormat& format, int begin = -1, int end = -1);
    [[nodiscard]] std::uint32_t textColor() const { return m_defaultFormat.color.value_or(0); }
    // Colours the whole text and the default format.
    void setTextColor(std::uint32_t rgb);

    // These size the box (in parent units), never the scale.
    void setWidth(double v) override;
    void setHeight(double v) override;

    [[nodiscard]] TextFieldAutoSize autoSize() const { return m_autoSize; }
    void setAutoSize(TextFieldAutoSize mode);
    [[nodiscard]] bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool v);
    [[nodiscard]] bool multiline() const { return m_multiline; }
    void setMultiline(bool v) { m_multiline = v; }
    [[nodiscard]] bool border() const { return m_border; }
    void setBorder(bool v) { drawn(m_border, v); }
    [[nodiscard]] std::uint32_t borderColor() const { return m_borderColor; }
    void setBorderColor(std::uint32_t rgb) { drawn(m_borderColor, rgb & 0xFFFFFFu); }
    [[nodiscard]] bool background() const { return m_background; }
    void setBackground(bool v) { drawn(m_background, v); }
    [[nodiscard]] std::uint32_t backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(std::uint32_t rgb) { drawn(m_backgroundColor, rgb & 0xFFFFFFu); }
    [[nodiscard]] bool selectable() const { return m_selectable; }
    void setSelectable(bool v) { m_selectable = v; }
    [[nodiscard]] bool embedFonts() const { return m_embedFonts; }
    void setEmbedFonts(bool v) { drawn(m_embedFonts, v); }

    // An input field takes the stage's focus on a press; while it has it, typed characters are appended up to
    // maxCharacters (a full field refuses them) and backspace removes the last one.
    [[nodiscard]] TextFieldType type() const { return m_type; }
    void setType(TextFieldType type) { m_type = type; }

    // Vertical scrolling by whole lines, the first line being 1; kept within 1..maxScrollV.
    [[nodiscard]] int scrollV() const;
    void setScrollV(int line);
    [[nodiscard]] int maxScrollV() const;
    [[nodiscard]] int numLines() const;
    // Whether the wheel over the field scrolls it.
    [[nodiscard]] bool mouseWheelEnabled() const { return m_mouseWheelEnabled; }
    void setMouseWheelEnabled(bool v) { m_mouseWheelEnabled = v; }

    // Size of the laid-out text, without the 2-pixel margins; 0 x 0 without text.
    [[nodiscard]] double textWidth() const;
    [[nodiscard]] double textHeight() const;

protected:
    [[nodiscard]] geom::Rectangle contentBounds(bool withStrokes) const override;
    [[nodiscard]] geom::Rectangle drawnContentBounds(const geom::Matrix& world) const override;
    void drawContent(const display::RenderContext& context) const override;
    [[nodiscard]] bool keepsUniform(std::uint32_t, const display::RenderContext&) const override { return false; }
    [[nodiscard]] bool hitContent(const geom::Point& local) const override;

private:
    // Sets a property the field is drawn with.
    template <typename T>
    static void drawn(T& property, T value) {
        if (property != value) {
            property = value;
            display::PictureChanges::note();
        }
    }
    void onPress(events::MouseEvent& event);
    void onWheel(events::MouseEvent& event);
    void onKey(events::KeyboardEvent& event);
    void replaceContent(StyledText content);
    // The text as the field takes it: valid, at most maxCharacters long.
    std::string bounded(std::string_view text);
    // Puts the current text's layout and pixels aside, and takes back those of the text now set.
    void keepShown();
    void takeShown();
    // Lays the text out again on next use and refits the box.
    void changed();
    void fitBoxToText();
    [[nodiscard]] const TextLayout& layout() const;
    // The width lines are wrapped at; none without word wrap.
    [[nodiscard]] std::optional<double> wrapWidth() const;
    void drawText(const display::RenderContext& context) const;

    StyledText m_content;
    // The last text cut, by its hash: the warning is said once however often it is set (a button's label is set
    // again at every change of its state).
    std::size_t m_cutText = 0;
    TextFormat m_defaultFormat = TextFormat::defaults();
    double m_boxWidth = 100.0;
    double m_boxHeight = 100.0;
    TextFieldAutoSize m_autoSize = TextFieldAutoSize::none;
    bool m_wordWrap = false;
    bool m_multiline = false;
    bool m_border = false;
    std::uint32_t m_borderColor = 0x000000;
    bool m_background = false;
    std::uint32_t m_backgroundColor = 0xFFFFFF;
    bool m_selectable = true;
    bool m_embedFonts = false;
    TextFieldType m_type = TextFieldType::dynamic;
    bool m_mouseWheelEnabled = true;
    int m_scrollV = 1;
    mutable std::unique_ptr<TextLayout> m_layout;
    // The text's pixels as last drawn: pango lays out and draws glyphs far slower than a copy.
    mutable display::RasterCache m_textPixels;
    // Texts shown before in this field, oldest first: a text that comes back (a loading's percentage
    // starting again at 0) is neither laid out nor drawn again. Each holds what its layout and pixels were
    // made for.
    struct Shown {
        StyledText content;
        std::optional<double> wrapWidth;
        double boxWidth = 0;
        double boxHeight = 0;
        int scrollV = 1;
        std::unique_ptr<TextLayout> layout;
        display::RasterCache pixels;
    };
    std::vector<Shown> m_shown;
};

} // namespace platform::text
