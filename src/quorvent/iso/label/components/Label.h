#pragma once

#include "platform/text/Fwd.h"
#include "platform/text/TextFieldAutoSize.h"
#include "platform/text/TextFormat.h"
#include "quorvent/display/img/ImageInterface.h"
#include "quorvent/tools/assets/WithOffset.h"
#include "quorvent/tools/math/Point.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quorvent::iso::label::components {

// Text shown in the scene: a text field rendered into an image whose anchor point (a fraction of the
// image or a pixel offset) sits on the entity's position. Setters that change something mark the image
// for rebuilding; updateDisplay rebuilds it. Starts 100 pixels wide, multi-line and wrapped, its height
// fitted to the text, anchored at its centre.
class Label {
public:
    using Image = tools::assets::WithOffset<display::img::ImageInterface>;

    // The last image built, with its offset.
    std::shared_ptr<Image> imgWithOffset;

    explicit Label(std::string_view text = {});
    virtual ~Label();
    Label(const Label&) = delete;
    Label& operator=(const Label&) = delete;

    // Places the anchor of an image of that size on the entity's position.
    virtual void updateOffset(double width, double height);
    // Rebuilds the image when something changed; the image now shown.
    virtual std::shared_ptr<Image> updateDisplay();
    virtual void showBorder(bool show);
    virtual void showBackground(bool show);
    // The text as the field holds it afterwards.
    virtual std::string set_text(std::string_view text);
    virtual std::string set_htmlText(std::string_view html);
    virtual void setWordWrap(bool wrap);
    virtual void setWidth(double width);
    virtual void setTextColor(std::uint32_t color);
    // The anchor's coordinates are copied.
    virtual void setOffsetBehaviour(const tools::math::Point& anchor, bool isPercent);
    virtual void setMultiline(bool multiline);
    virtual void setHeightFitting(bool fitting);
    // Ignored while the height fits the text.
    virtual void setHeight(double height);
    // Applied to the whole text and made the default format.
    virtual void setFormat(const platform::text::TextFormat& format);
    // Kept always; the image changes only while the border shows.
    virtual void setBorderColor(std::uint32_t color);
    // Kept always; the image changes only while the background shows.
    virtual void setBackgroundColor(std::uint32_t color);
    virtual void setAutoSize(platform::text::TextFieldAutoSize mode);
    // A new transparent image of that size (each side truncated) with the text drawn into it.
    virtual std::shared_ptr<display::img::ImageInterface> renderText(double width, double height);
    [[nodiscard]] virtual bool hasChanged() const { return m_changed; }
    [[nodiscard]] virtual std::string get_text() const;
    [[nodiscard]] virtual std::string get_htmlText() const;
    [[nodiscard]] virtual double getWidth() const;
    [[nodiscard]] virtual std::uint32_t getTextColor() const;
    [[nodiscard]] virtual double getHeight() const;
    [[nodiscard]] virtual platform::text::TextFormat getFormat() const;
    [[nodiscard]] virtual std::uint32_t getBorderColor() const;
    [[nodiscard]] virtual std::uint32_t getBackgroundColor() const;
    // Fits the height to the text when height fitting is on.
    virtual void forceRefresh();
    // Fits the height to the text: its text height and the field's margins.
    virtual void fitHeight();

private:
    // Marks the image for rebuilding when the value differs.
    template <class T>
    void markWhenDifferent(const T& current, const T& value) {
        m_changed = m_changed || current != value;
    }

    std::shared_ptr<platform::text::TextField> m_textField;
    bool m_offsetIsPercent = true;
    tools::math::Point m_offsetAnchor{0.5, 0.5};
    bool m_heightFitting = true;
    bool m_changed = true;
};

} // namespace quorvent::iso::label::components
