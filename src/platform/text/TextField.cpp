#include "platform/text/TextField.h"

#include "platform/display/RenderContext.h"
#include "platform/text/FontResolver.h"
#include "platform/text/HtmlText.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace platform::text {

namespace {

constexpr double gutter = 2.0;

// One context for every field: no hinting, so sizes do not depend on where the text is drawn.
PangoContext* sharedContext() {
    static PangoContext* const context = [] {
        PangoContext* created = pango_font_map_create_context(pango_cairo_font_map_get_default());
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(created, options);
        cairo_font_options_destroy(options);
        return created;
    }();
    return context;
}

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
    gchar* valid = g_utf8_make_valid(clean.data(), static_cast<gssize>(clean.size()));
    std::string result(valid);
    g_free(valid);
    return result;
}

void insert(PangoAttrList* list, PangoAttribute* attribute, const TextRun& run) {
    attribute->start_index = static_cast<guint>(run.begin);
    attribute->end_index = static_cast<guint>(run.end);
    pango_attr_list_insert(list, attribute);
}

PangoAttrList* attributesOf(const StyledText& content) {
    PangoAttrList* list = pango_attr_list_new();
    for (const TextRun& run : content.runs()) {
        const TextFormat& f = run.format;
        const std::uint32_t rgb = f.color.value_or(0);
        const std::string family = FontResolver::family(f.font.value_or(FontResolver::fallback));
        insert(list, pango_attr_family_new(family.c_str()), run);
        insert(list, pango_attr_size_new_absolute(static_cast<int>(std::clamp(f.size.value_or(12.0), 1.0, 1000.0) *
                                                                   PANGO_SCALE)),
               run);
        insert(list, pango_attr_weight_new(f.bold.value_or(false) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL), run);
        insert(list, pango_attr_style_new(f.italic.value_or(false) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL), run);
        insert(list, pango_attr_underline_new(f.underline.value_or(false) ? PANGO_UNDERLINE_SINGLE : PANGO_UNDERLINE_NONE),
               run);
        insert(list,
               pango_attr_foreground_new(static_cast<guint16>(((rgb >> 16) & 0xFF) * 257),
                                         static_cast<guint16>(((rgb >> 8) & 0xFF) * 257),
                                         static_cast<guint16>((rgb & 0xFF) * 257)),
               run);
    }
    return list;
}

std::size_t byteOffset(const std::string& text, int characters) {
    const char* p = text.c_str();
    const char* end = p + text.size();
    for (int i = 0; i < characters && p < end; ++i) {
        p = g_utf8_next_char(p);
    }
    return static_cast<std::size_t>(std::min(p, end) - text.c_str());
}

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

}  // namespace

TextField::TextField() = default;

TextField::~TextField() {
    if (m_layout != nullptr) {
        g_object_unref(m_layout);
    }
}

void TextField::setText(std::string_view text) {
    StyledText content;
    content.append(sanitise(text), m_defaultFormat);
    replaceContent(std::move(content));
}

std::string TextField::htmlText() const { return HtmlText::write(m_content); }

void TextField::setHtmlText(std::string_view html) {
    replaceContent(HtmlText::parse(sanitise(html), m_defaultFormat));
}

void TextField::replaceContent(StyledText content) {
    m_content = std::move(content);
    changed();
}

void TextField::setDefaultTextFormat(const TextFormat& format) { m_defaultFormat.mergeFrom(format); }

void TextField::setTextFormat(const TextFormat& format, int begin, int end) {
    const std::string& text = m_content.text();
    if (begin < 0) {
        m_content.applyFormat(format, 0, text.size());
    } else {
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
        m_boxWidth = scaleX() != 0.0 ? v / std::abs(scaleX()) : v;
        changed();
    }
}

void TextField::setHeight(double v) {
    if (std::isfinite(v) && v >= 0.0) {
        m_boxHeight = scaleY() != 0.0 ? v / std::abs(scaleY()) : v;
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

void TextField::changed() {
    if (m_layout != nullptr) {
        g_object_unref(m_layout);
        m_layout = nullptr;
    }
    fitBoxToText();
}

void TextField::fitBoxToText() {
    if (m_autoSize == TextFieldAutoSize::none) {
        return;
    }
    m_boxHeight = textHeight() + 2.0 * gutter;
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
    const geom::Point shift = matrix().deltaTransformPoint({(m_boxWidth - width) * anchor, 0.0});
    m_boxWidth = width;
    setX(x() + shift.x);
    setY(y() + shift.y);
}

TextFormatAlign TextField::alignment() const {
    const auto& runs = m_content.runs();
    const TextFormat& first = runs.empty() ? m_defaultFormat : runs.front().format;
    return first.align.value_or(TextFormatAlign::left);
}

PangoLayout* TextField::layout() const {
    if (m_layout != nullptr) {
        return m_layout;
    }
    m_layout = pango_layout_new(sharedContext());
    const std::string& text = m_content.text();
    pango_layout_set_text(m_layout, text.data(), static_cast<int>(text.size()));
    PangoAttrList* attributes = attributesOf(m_content);
    pango_layout_set_attributes(m_layout, attributes);
    pango_attr_list_unref(attributes);
    if (m_wordWrap) {
        pango_layout_set_width(m_layout, static_cast<int>(std::max(1.0, m_boxWidth - 2.0 * gutter) * PANGO_SCALE));
        pango_layout_set_wrap(m_layout, PANGO_WRAP_WORD_CHAR);
    }
    const TextFormatAlign align = alignment();
    pango_layout_set_justify(m_layout, align == TextFormatAlign::justify);
    pango_layout_set_alignment(m_layout, align == TextFormatAlign::center ? PANGO_ALIGN_CENTER
                                         : align == TextFormatAlign::right ? PANGO_ALIGN_RIGHT
                                                                           : PANGO_ALIGN_LEFT);
    const auto& runs = m_content.runs();
    const double leading = (runs.empty() ? m_defaultFormat : runs.front().format).leading.value_or(0.0);
    pango_layout_set_spacing(m_layout, static_cast<int>(std::clamp(leading, -100.0, 1000.0) * PANGO_SCALE));
    return m_layout;
}

double TextField::textWidth() const {
    if (m_content.text().empty()) {
        return 0.0;
    }
    PangoRectangle logical{};
    pango_layout_get_extents(layout(), nullptr, &logical);
    return static_cast<double>(logical.width) / PANGO_SCALE;
}

double TextField::textHeight() const {
    if (m_content.text().empty()) {
        return 0.0;
    }
    PangoRectangle logical{};
    pango_layout_get_extents(layout(), nullptr, &logical);
    return static_cast<double>(logical.height) / PANGO_SCALE;
}

geom::Rectangle TextField::contentBounds(bool) const { return {0.0, 0.0, m_boxWidth, m_boxHeight}; }

bool TextField::hitContent(const geom::Point& local) const { return contentBounds(false).containsPoint(local); }

void TextField::drawContent(const display::RenderContext& context) const {
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    if (!context.applyMatrix()) {
        cairo_restore(cr);
        return;
    }
    if (m_background) {
        cairo_rectangle(cr, 0, 0, m_boxWidth, m_boxHeight);
        context.setSourceColour(m_backgroundColor, 1.0);
        cairo_fill(cr);
    }
    if (!m_content.text().empty()) {
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, m_boxWidth, m_boxHeight);
        cairo_clip(cr);
        const double left = m_wordWrap ? gutter
                                       : gutter + (m_boxWidth - 2.0 * gutter - textWidth()) * alignFactor(alignment());
        context.paintTransformed([&] {
            if (context.applyMatrix()) {
                cairo_move_to(cr, left, gutter);
                pango_cairo_show_layout(cr, layout());
            }
        });
        cairo_restore(cr);
    }
    if (m_border) {
        cairo_rectangle(cr, 0.5, 0.5, std::max(0.0, m_boxWidth - 1.0), std::max(0.0, m_boxHeight - 1.0));
        context.setSourceColour(m_borderColor, 1.0);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

}  // namespace platform::text
