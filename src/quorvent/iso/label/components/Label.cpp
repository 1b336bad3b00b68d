/*
 * Turns a text field into an image and redraws it only when needed. A setter typically compares
 * the new value with the current one, raises m_changed on a difference, then writes it; nothing is
 * drawn until updateDisplay, which fits the height if asked, renders the field into a new bitmap
 * and clears the flag. A caller that changes a label must therefore call updateDisplay and use the
 * image it returns, since the earlier Image object is not redrawn.
 */
#include "quorvent/iso/label/components/Label.h"

#include "platform/display/BitmapData.h"
#include "platform/ecma/IntConversion.h"
#include "platform/text/TextField.h"
#include "quorvent/display/img/ImageBitmap.h"

#include <cmath>

namespace quorvent::iso::label::components {

using platform::text::TextField;
using platform::text::TextFieldAutoSize;
using platform::text::TextFormat;

namespace {

// What the field's box keeps around its text: 2 pixels on each side.
constexpr double textMargins = 4;

// Sizes less than 0.001 apart count as equal: going from 100 to 100.0005 causes no redraw, going
// to 100.01 does.
bool near(double a, double b) {
    return std::abs(a - b) < 0.001;
}

} // namespace

Label::Label(std::string_view text) : m_textField(std::make_shared<TextField>()) {
    m_textField->setText(text);
    m_textField->setWidth(100);
    m_textField->setBackground(false);
    m_textField->setBorder(false);
    m_textField->setMultiline(true);
    m_textField->setWordWrap(true);
    m_textField->setAutoSize(TextFieldAutoSize::left);
    updateDisplay();
}

Label::~Label() = default;

// The offset is the negated anchor. As a share of the size, an anchor x of 0.5 on a width of 100
// gives -50; as plain pixels, an anchor x of 10 gives -10 at any width.
void Label::updateOffset(double width, double height) {
    const double x = m_offsetIsPercent ? -m_offsetAnchor.x * width : -m_offsetAnchor.x;
    const double y = m_offsetIsPercent ? -m_offsetAnchor.y * height : -m_offsetAnchor.y;
    imgWithOffset->setOffsetX(x);
    imgWithOffset->setOffsetY(y);
}

std::shared_ptr<Label::Image> Label::updateDisplay() {
    if (!m_changed) {
        return imgWithOffset;
    }
    // The height must be fitted before the size is read, or the bitmap would be made with the old
    // height.
    forceRefresh();
    // The border is drawn on the box's edge: one more pixel keeps its right and bottom lines.
    const double border = m_textField->border() ? 1 : 0;
    const double width = m_textField->width() + border;
    const double height = m_textField->height() + border;
    imgWithOffset = std::make_shared<Image>(renderText(width, height), 0, 0);
    updateOffset(width, height);
    m_changed = false;
    return imgWithOffset;
}

void Label::showBorder(bool show) {
    // The comparison must come before the write; afterwards both values would match and the change
    // would go unseen.
    markWhenDifferent(m_textField->border(), show);
    m_textField->setBorder(show);
}

void Label::showBackground(bool show) {
    markWhenDifferent(m_textField->background(), show);
    m_textField->setBackground(show);
}

std::string Label::set_text(std::string_view text) {
    markWhenDifferent(std::string_view(m_textField->text()), text);
    m_textField->setText(text);
    return m_textField->text();
}

std::string Label::set_htmlText(std::string_view html) {
    markWhenDifferent(m_textField->htmlText(), std::string(html));
    m_textField->setHtmlText(html);
    return m_textField->htmlText();
}

void Label::setWordWrap(bool wrap) {
    markWhenDifferent(m_textField->wordWrap(), wrap);
    m_textField->setWordWrap(wrap);
}

void Label::setWidth(double width) {
    m_changed = m_changed || !near(m_textField->width(), width);
    m_textField->setWidth(width);
}

void Label::setTextColor(std::uint32_t color) {
    markWhenDifferent(m_textField->textColor(), color);
    m_textField->setTextColor(color);
}

void Label::setOffsetBehaviour(const tools::math::Point& anchor, bool isPercent) {
    m_changed = m_changed || !m_offsetAnchor.equals(anchor) || m_offsetIsPercent != isPercent;
    m_offsetAnchor.copy(anchor);
    m_offsetIsPercent = isPercent;
}

void Label::setMultiline(bool multiline) {
    markWhenDifferent(m_textField->multiline(), multiline);
    m_textField->setMultiline(multiline);
}

void Label::setHeightFitting(bool fitting) {
    markWhenDifferent(m_heightFitting, fitting);
    m_heightFitting = fitting;
}

void Label::setHeight(double height) {
    // While the height is fitted, a manual one would be overwritten at the next redraw, so it is
    // ignored.
    if (m_heightFitting) {
        return;
    }
    m_changed = m_changed || !near(m_textField->height(), height);
    m_textField->setHeight(height);
}

void Label::setFormat(const TextFormat& format) {
    // The first call restyles the text already present, the second sets the style for text set
    // later, which is also what getFormat returns.
    m_textField->setTextFormat(format);
    m_textField->setDefaultTextFormat(format);
    // The text looks different now: without a rebuild the image would keep the old format.
    m_changed = true;
}

void Label::setBorderColor(std::uint32_t color) {
    // A colour that is not visible needs no redraw; showBorder marks the label itself when the
    // border is turned on later.
    m_changed = m_changed || (m_textField->border() && m_textField->borderColor() != color);
    m_textField->setBorderColor(color);
}

void Label::setBackgroundColor(std::uint32_t color) {
    m_changed = m_changed || (m_textField->background() && m_textField->backgroundColor() != color);
    m_textField->setBackgroundColor(color);
}

void Label::setAutoSize(TextFieldAutoSize mode) {
    markWhenDifferent(m_textField->autoSize(), mode);
    m_textField->setAutoSize(mode);
}

std::shared_ptr<display::img::ImageInterface> Label::renderText(double width, double height) {
    // Fractions are dropped: a width of 100.7 gives 100 pixels. If create returns null, drawing is
    // skipped and the ImageBitmap is made without a bitmap.
    auto bitmap =
        platform::display::BitmapData::create(platform::ecma::toInt32(width), platform::ecma::toInt32(height), true, 0);
    if (bitmap != nullptr) {
        bitmap->draw(*m_textField);
    }
    return std::make_shared<display::img::ImageBitmap>(std::move(bitmap));
}

std::string Label::get_text() const {
    return m_textField->text();
}

std::string Label::get_htmlText() const {
    return m_textField->htmlText();
}

double Label::getWidth() const {
    return m_textField->width();
}

std::uint32_t Label::getTextColor() const {
    return m_textField->textColor();
}

double Label::getHeight() const {
    return m_textField->height();
}

TextFormat Label::getFormat() const {
    return m_textField->defaultTextFormat();
}

std::uint32_t Label::getBorderColor() const {
    return m_textField->borderColor();
}

std::uint32_t Label::getBackgroundColor() const {
    return m_textField->backgroundColor();
}

void Label::forceRefresh() {
    if (m_heightFitting) {
        fitHeight();
    }
}

void Label::fitHeight() {
    // A text 20 pixels high gives a box of 24.
    m_textField->setHeight(m_textField->textHeight() + textMargins);
}

} // namespace quorvent::iso::label::components
