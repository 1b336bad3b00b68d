/*
 * Implements a text box that shows, scrolls and edits styled text. New content passes through a
 * length limit and clean-up, then replaces the old; the layout is built only when something
 * measures or draws it, and the rendered pixels are kept until a change drops them. The last few
 * contents are set aside with their layout and pixels, so returning to one is cheap. Changes that
 * affect line breaking must drop the layout before the box is fitted, because fitting measures it.
 */
#include "platform/text/TextField.h"

#include "platform/Diagnostics.h"
#include "platform/display/RenderContext.h"
#include "platform/display/Stage.h"
#include "platform/ecma/FormatText.h"
#include "platform/ecma/Utf8.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/text/HtmlText.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/Keyboard.h"

#include <cairo.h>
#include <glib.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace platform::text {

namespace {

// Margin between each edge of the box and the text, so both sides together take 4.
constexpr double gutter = 2.0;
// Texts kept aside per field.
constexpr std::size_t maxShown = 8;

// Valid UTF-8 without NUL bytes, every line end a "\n".
std::string sanitise(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            clean += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else if (text[i] != '\0') {
            clean += text[i];
        }
    }
    if (g_utf8_validate(clean.data(), static_cast<gssize>(clean.size()), nullptr)) {
        return clean;
    }
    // Replaces invalid bytes rather than rejecting the text. byteOffset and the backspace handling
    // step through the result character by character and rely on it being valid.
    gchar* valid = g_utf8_make_valid(clean.data(), static_cast<gssize>(clean.size()));
    std::string result(valid);
    g_free(valid);
    return result;
}

// Turns a character count into a byte offset: one character into "é1" is byte 2. Counts past the
// end give the text's size, and negative ones give 0.
std::size_t byteOffset(const std::string& text, int characters) {
    const char* p = text.c_str();
    const char* end = p + text.size();
    for (int i = 0; i < characters && p < end; ++i) {
        p = g_utf8_next_char(p);
    }
    return static_cast<std::size_t>(std::min(p, end) - text.c_str());
}

// The share of the spare width that goes to the left of the text.
double alignFactor(TextFormatAlign align) {
    switch (align) {
        case TextFormatAlign::center:
            return 0.5;
        case TextFormatAlign::right:
            return 1.0;
        case TextFormatAlign::left:
        case TextFormatAlign::justify:
            break;
    }
    return 0.0;
}

} // namespace

TextField::TextField() {
    addEventListener(events::MouseEvent::MOUSE_DOWN, {this, &TextField::onPress});
    addEventListener(events::MouseEvent::MOUSE_WHEEL, {this, &TextField::onWheel});
    addEventListener(events::KeyboardEvent::KEY_DOWN, {this, &TextField::onKey});
}

// Defined here, where TextLayout is a complete type, as destroying the owned layout requires.
TextField::~TextField() = default;

void TextField::setText(std::string_view text) {
    StyledText content;
    // The whole text gets the default format; formats set on parts of the old text are not carried
    // over.
    content.append(bounded(text), m_defaultFormat);
    replaceContent(std::move(content));
}

std::string TextField::htmlText() const {
    return HtmlText::write(m_content);
}

void TextField::setHtmlText(std::string_view html) {
    // The limit applies to the markup before it is parsed, so tags count towards it too.
    replaceContent(HtmlText::parse(bounded(html), m_defaultFormat));
}

std::string TextField::bounded(std::string_view text) {
    const auto kept = ecma::firstCharacters(text, maxCharacters);
    if (kept.size() == text.size()) {
        return sanitise(text);
    }
    // Remembers the hash of the last text cut, so setting the same long text again and again, as
    // on each frame, warns once.
    if (const std::size_t cut = std::hash<std::string_view>{}(text); cut != m_cutText) {
        m_cutText = cut;
        constexpr std::size_t quoted = 40;
        Diagnostics::write(
            "warning",
            ecma::formatText("A text of {} bytes is cut to its first {} characters to be {}: {}", text.size(),
                             maxCharacters, m_type == TextFieldType::input ? "edited" : "shown",
                             ecma::inQuotes(sanitise(ecma::firstCharacters(text, quoted)) + "…")),
            "text");
    }
    // The text of an input field is the player's to edit and send on: it takes no mark of its own.
    return m_type == TextFieldType::input ? sanitise(kept) : sanitise(kept) + "…";
}

void TextField::replaceContent(StyledText content) {
    // A label set again to what it shows changes no picture.
    if (content != m_content) {
        display::PictureChanges::note();
    }
    // Must come before m_content is replaced, because the layout is filed under the content it was
    // made from. Setting equal content files the layout and takes it straight back.
    keepShown();
    m_content = std::move(content);
    m_layout.reset();
    m_textPixels.clear();
    takeShown();
}

void TextField::keepShown() {
    if (!m_layout) {
        return;
    }
    // Holds at most one entry per content; the newest goes to the back, so when the list is full
    // the front one is the oldest.
    std::erase_if(m_shown, [this](const Shown& shown) { return shown.content == m_content; });
    if (m_shown.size() == maxShown) {
        m_shown.erase(m_shown.begin());
    }
    m_shown.push_back(
        {m_content, wrapWidth(), m_boxWidth, m_boxHeight, m_scrollV, std::move(m_layout), std::move(m_textPixels)});
}

void TextField::takeShown() {
    const auto earlier = std::find_if(m_shown.begin(), m_shown.end(), [this](const Shown& shown) {
        // Line breaks depend on the text, its formats and the wrap width, so a layout is reused
        // only when all of them match.
        return shown.content == m_content && shown.wrapWidth == wrapWidth();
    });
    if (earlier == m_shown.end()) {
        fitBoxToText();
        return;
    }
    // Put in place before fitting, which would otherwise build a new layout just to measure it.
    m_layout = std::move(earlier->layout);
    fitBoxToText();
    // Pixels also depend on the box and the scroll position. They are compared after fitting,
    // since that may have resized the box.
    if (earlier->boxWidth == m_boxWidth && earlier->boxHeight == m_boxHeight && earlier->scrollV == m_scrollV) {
        m_textPixels = std::move(earlier->pixels);
    }
    m_shown.erase(earlier);
}

// Affects text set from now on; the text already shown keeps its formats.
void TextField::setDefaultTextFormat(const TextFormat& format) {
    m_defaultFormat.mergeFrom(format);
}

void TextField::setTextFormat(const TextFormat& format, int begin, int end) {
    const std::string& text = m_content.text();
    if (begin < 0) {
        m_content.applyFormat(format, 0, text.size());
    } else {
        // Without an end, one character is formatted: begin 3 and end -1 cover [3, 4).
        const int last = end < 0 ? begin + 1 : end;
        m_content.applyFormat(format, byteOffset(text, begin), byteOffset(text, last));
    }
    changed();
}

void TextField::setTextColor(std::uint32_t rgb) {
    TextFormat colour;
    colour.color = rgb & 0xFFFFFFu;
    m_defaultFormat.mergeFrom(colour);
    m_content.applyFormat(colour, 0, m_content.text().size());
    changed();
}

void TextField::setWidth(double v) {
    if (std::isfinite(v) && v >= 0.0) {
        // The box is stored unscaled, so a width of 200 at scale 2 is kept as 100; the absolute
        // value covers mirrored fields. With automatic sizing and no word wrap, changed() fits the
        // width to the text again.
        m_boxWidth = scaleX() != 0.0 ? v / std::abs(scaleX()) : v;
        changed();
    }
}

void TextField::setHeight(double v) {
    if (std::isfinite(v) && v >= 0.0) {
        m_boxHeight = scaleY() != 0.0 ? v / std::abs(scaleY()) : v;
        // Line breaks do not depend on the height, so the layout stays and only the pixels go.
        m_textPixels.clear();
        display::PictureChanges::note();
    }
}

void TextField::setAutoSize(TextFieldAutoSize mode) {
    m_autoSize = mode;
    changed();
}

void TextField::setWordWrap(bool v) {
    m_wordWrap = v;
    changed();
}

int TextField::numLines() const {
    return m_content.text().empty() ? 1 : layout().lineCount();
}

int TextField::maxScrollV() const {
    const int lines = numLines();
    if (m_content.text().empty()) {
        return 1;
    }
    const TextLayout& text = layout();
    // The first line from which the rest of the text fits in the box.
    const double visible = m_boxHeight - 2.0 * gutter;
    for (int first = 1; first < lines; ++first) {
        if (text.height() - text.lineTop(first - 1) <= visible) {
            return first;
        }
    }
    return lines;
}

int TextField::scrollV() const {
    // Clamped on reading as well, since the text may have become shorter after m_scrollV was set.
    return std::clamp(m_scrollV, 1, maxScrollV());
}

void TextField::setScrollV(int line) {
    m_scrollV = std::clamp(line, 1, maxScrollV());
    m_textPixels.clear();
    display::PictureChanges::note();
}

void TextField::onPress(events::MouseEvent&) {
    if (m_type == TextFieldType::input) {
        if (auto* stage = dynamic_cast<display::Stage*>(this->stage())) {
            stage->setFocus(this);
        }
    }
}

void TextField::onWheel(events::MouseEvent& event) {
    if (m_mouseWheelEnabled) {
        // A positive delta moves towards the first line; setScrollV stops at both ends.
        setScrollV(scrollV() - event.delta);
    }
}

// Edits only at the end of the text and only for keys aimed at this field. Control characters,
// including the Enter key's, are not inserted.
void TextField::onKey(events::KeyboardEvent& event) {
    if (m_type != TextFieldType::input || event.target() != this) {
        return;
    }
    std::string edited = m_content.text();
    if (event.keyCode == ui::Keyboard::BACKSPACE) {
        if (edited.empty()) {
            return;
        }
        // Steps back over a whole UTF-8 character, so no partial sequence is left behind.
        const char* last = g_utf8_find_prev_char(edited.c_str(), edited.c_str() + edited.size());
        edited.resize(static_cast<std::size_t>(last - edited.c_str()));
    } else if (event.charCode >= 0x20 && event.charCode != 0x7F && g_unichar_validate(event.charCode)) {
        // A full field refuses what is typed: its text stays as the player typed it.
        if (g_utf8_strlen(edited.c_str(), static_cast<gssize>(edited.size())) >= static_cast<glong>(maxCharacters)) {
            return;
        }
        // Six bytes is the most g_unichar_to_utf8 can write; it adds no terminating NUL, so the
        // returned length is used.
        char bytes[6];
        edited.append(bytes, static_cast<std::size_t>(g_unichar_to_utf8(event.charCode, bytes)));
    } else {
        return;
    }
    setText(edited);
    // Sent after the new text is in place, so listeners read the edited text. Setting the text
    // from code does not send it.
    events::Event change(CHANGE, true);
    dispatchEvent(change);
}

void TextField::changed() {
    display::PictureChanges::note();
    m_layout.reset();
    m_textPixels.clear();
    fitBoxToText();
}

void TextField::fitBoxToText() {
    if (m_autoSize == TextFieldAutoSize::none) {
        return;
    }
    m_boxHeight = textHeight() + 2.0 * gutter;
    // With word wrap the width decides the line breaks, so only the height follows the text.
    if (m_wordWrap) {
        return;
    }
    const double width = textWidth() + 2.0 * gutter;
    double anchor = 0.0;
    if (m_autoSize == TextFieldAutoSize::center) {
        anchor = 0.5;
    } else if (m_autoSize == TextFieldAutoSize::right) {
        anchor = 1.0;
    }
    // Computed from the old width before it is replaced. A right-anchored box shrinking from 100
    // to 60 moves by 40 and keeps its right edge; a centred one moves by 20. Going through the
    // matrix keeps this right for scaled or rotated fields.
    const geom::Point shift = matrix().deltaTransformPoint({(m_boxWidth - width) * anchor, 0.0});
    m_boxWidth = width;
    setX(x() + shift.x);
    setY(y() + shift.y);
}

std::optional<double> TextField::wrapWidth() const {
    return m_wordWrap ? std::optional<double>(m_boxWidth - 2.0 * gutter) : std::nullopt;
}

// Builds the layout on first use and keeps it, so whatever alters the content or the wrap width
// has to reset m_layout.
const TextLayout& TextField::layout() const {
    if (!m_layout) {
        m_layout = std::make_unique<TextLayout>(m_content, wrapWidth());
    }
    return *m_layout;
}

double TextField::textWidth() const {
    return layout().width();
}

double TextField::textHeight() const {
    return layout().height();
}

void TextField::drawText(const display::RenderContext& context) const {
    cairo_t* cr = context.cairo();
    const auto show = [this](cairo_t* target) {
        const TextLayout& text = layout();
        // Lifts the text so that the first visible line sits just below the top gutter.
        const double top = gutter - text.lineTop(scrollV() - 1);
        // Unwrapped text is aligned here: a centred text 60 wide in a box of 104 starts at 2 +
        // (100 - 60) * 0.5 = 22. Wrapped text starts at the gutter.
        const double left =
            m_wordWrap ? gutter : gutter + (m_boxWidth - 2.0 * gutter - text.width()) * alignFactor(text.alignment());
        cairo_rectangle(target, 0, 0, m_boxWidth, m_boxHeight);
        cairo_clip(target);
        text.show(target, left, top);
    };
    const geom::Matrix& world = context.world();
    // Pixels that already fit this matrix are reused; otherwise they are drawn anew, and if that
    // fails the text is drawn directly below.
    if (m_textPixels.holds(world) || m_textPixels.draw(world, {0.0, 0.0, m_boxWidth, m_boxHeight}, show)) {
        context.paintTransformed([&] { m_textPixels.paint(cr, context.nearestPixel({world.tx, world.ty})); });
        return;
    }
    // Too large to keep: drawn each time.
    cairo_save(cr);
    context.paintTransformed([&] {
        if (context.applyMatrix()) {
            show(cr);
        }
    });
    cairo_restore(cr);
}

geom::Rectangle TextField::contentBounds(bool) const {
    return {0.0, 0.0, m_boxWidth, m_boxHeight};
}

geom::Rectangle TextField::drawnContentBounds(const geom::Matrix& world) const {
    return display::RasterCache::placedBounds(world, contentBounds(true));
}

bool TextField::hitContent(const geom::Point& local) const {
    // The whole box reacts to the pointer, even where there is neither text nor background.
    return contentBounds(false).containsPoint(local);
}

void TextField::drawContent(const display::RenderContext& context) const {
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    if (!context.applyMatrix()) {
        // Balances the save above before leaving early.
        cairo_restore(cr);
        return;
    }
    if (m_background) {
        cairo_rectangle(cr, 0, 0, m_boxWidth, m_boxHeight);
        context.setSourceColour(m_backgroundColor, 1.0);
        cairo_fill(cr);
    }
    if (!m_content.text().empty()) {
        drawText(context);
    }
    if (m_border) {
        // A line one unit wide reaches half a unit to each side, so the inset keeps it inside: for
        // a width of 100 the path runs from 0.5 to 99.5 and the stroke covers 0 to 100. Boxes
        // narrower than 1 are held at zero size.
        cairo_rectangle(cr, 0.5, 0.5, std::max(0.0, m_boxWidth - 1.0), std::max(0.0, m_boxHeight - 1.0));
        context.setSourceColour(m_borderColor, 1.0);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

} // namespace platform::text
