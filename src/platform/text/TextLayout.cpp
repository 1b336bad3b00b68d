/*
 * Turns styled text into a pango layout that can be measured and drawn. The constructor does the
 * work in one pass: it hands over the text, turns each run into pango attributes over the same
 * bytes, sets wrapping and paragraph style from the first run, and measures last. The object is
 * not changed afterwards, so the stored size stays true for later drawing. All layouts hang on one
 * context, made on first use and kept until the program ends.
 */
#include "platform/text/TextLayout.h"

#include "platform/text/FontResolver.h"

#include <pango/pangocairo.h>

#include <algorithm>

namespace platform::text {

namespace {

PangoContext* sharedContext() {
    static PangoContext* const context = [] {
        PangoContext* created = pango_font_map_create_context(pango_cairo_font_map_get_default());
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        // Without metric hinting, glyph advances are not rounded to whole pixels, so text measured
        // once keeps its proportions at any scale.
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(created, options);
        // Pango keeps its own copy of the options, so this one is freed here.
        cairo_font_options_destroy(options);
        return created;
    }();
    return context;
}

// Sets the range before inserting, because the list orders attributes by their start. Run offsets
// and pango's indexes both count bytes, so they need no conversion. The list takes ownership of
// the attribute.
void insert(PangoAttrList* list, PangoAttribute* attribute, const TextRun& run) {
    attribute->start_index = static_cast<guint>(run.begin);
    attribute->end_index = static_cast<guint>(run.end);
    pango_attr_list_insert(list, attribute);
}

guint16 channel16(std::uint32_t rgb, int shift) {
    // Multiplying by 257 spreads 0..255 over the full 0..65535: 0xFF gives 65535 and 0x80 gives
    // 0x8080.
    return static_cast<guint16>(((rgb >> shift) & 0xFFu) * 257u);
}

void addRun(PangoAttrList* list, const TextRun& run) {
    const TextFormat& f = run.format;
    const std::uint32_t rgb = f.color.value_or(0);
    const std::string family = FontResolver::family(f.font.value_or(FontResolver::fallback));
    // Keeps the size within 1 to 1000 pixels, so a zero, negative or huge one still gives pango a
    // usable value.
    const double size = std::clamp(f.size.value_or(12.0), 1.0, 1000.0);
    insert(list, pango_attr_family_new(family.c_str()), run);
    // Absolute sizes are in pixels rather than points, in units of 1/1024: 12 pixels become 12288.
    insert(list, pango_attr_size_new_absolute(static_cast<int>(size * PANGO_SCALE)), run);
    insert(list, pango_attr_weight_new(f.bold.value_or(false) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL), run);
    insert(list, pango_attr_style_new(f.italic.value_or(false) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL), run);
    insert(list, pango_attr_underline_new(f.underline.value_or(false) ? PANGO_UNDERLINE_SINGLE : PANGO_UNDERLINE_NONE),
           run);
    insert(list, pango_attr_foreground_new(channel16(rgb, 16), channel16(rgb, 8), channel16(rgb, 0)), run);
}

PangoAlignment pangoAlignment(TextFormatAlign align) {
    switch (align) {
        case TextFormatAlign::center:
            return PANGO_ALIGN_CENTER;
        case TextFormatAlign::right:
            return PANGO_ALIGN_RIGHT;
        case TextFormatAlign::left:
        // Pango has no justify alignment; the constructor switches stretching on separately, and
        // lines that are not stretched lie at the left.
        case TextFormatAlign::justify:
            break;
    }
    return PANGO_ALIGN_LEFT;
}

} // namespace

void TextLayout::prepare() {
    sharedContext();
}

TextLayout::TextLayout(const StyledText& content, std::optional<double> wrapWidth)
    : m_layout(pango_layout_new(sharedContext())) {
    const std::string& text = content.text();
    pango_layout_set_text(m_layout, text.data(), static_cast<int>(text.size()));
    PangoAttrList* attributes = pango_attr_list_new();
    for (const TextRun& run : content.runs()) {
        addRun(attributes, run);
    }
    pango_layout_set_attributes(m_layout, attributes);
    // The layout holds its own reference to the list, so only ours is dropped.
    pango_attr_list_unref(attributes);
    if (wrapWidth) {
        // At least one pixel, since pango reads a width of -1 as no wrapping; a wrap width of -5
        // becomes 1 pixel.
        pango_layout_set_width(m_layout, static_cast<int>(std::max(1.0, *wrapWidth) * PANGO_SCALE));
        // Breaks between words, and inside a word only when it does not fit on a line by itself.
        pango_layout_set_wrap(m_layout, PANGO_WRAP_WORD_CHAR);
    }
    // Without runs an empty format stands in, which gives left alignment and no leading.
    const TextFormat first = content.runs().empty() ? TextFormat() : content.runs().front().format;
    m_align = first.align.value_or(TextFormatAlign::left);
    pango_layout_set_justify(m_layout, m_align == TextFormatAlign::justify);
    pango_layout_set_alignment(m_layout, pangoAlignment(m_align));
    pango_layout_set_spacing(m_layout,
                             static_cast<int>(std::clamp(first.leading.value_or(0.0), -100.0, 1000.0) * PANGO_SCALE));
    // Pango gives even an empty text the height of one line, so it is not measured and the size
    // stays 0 x 0. Measuring must follow all the settings above, as each can change the extents.
    if (!text.empty()) {
        PangoRectangle logical{};
        pango_layout_get_extents(m_layout, nullptr, &logical);
        m_width = static_cast<double>(logical.width) / PANGO_SCALE;
        m_height = static_cast<double>(logical.height) / PANGO_SCALE;
    }
}

TextLayout::~TextLayout() {
    g_object_unref(m_layout);
}

void TextLayout::show(cairo_t* cr, double x, double y) const {
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, m_layout);
}

int TextLayout::lineCount() const {
    return pango_layout_get_line_count(m_layout);
}

double TextLayout::lineTop(int index) const {
    PangoLayoutIter* iter = pango_layout_get_iter(m_layout);
    // Stops at the last line if index lies beyond it: with 3 lines, index 5 gives the top of the
    // third. A negative index gives the first line.
    for (int line = 0; line < index && pango_layout_iter_next_line(iter);) {
        ++line;
    }
    PangoRectangle extents;
    pango_layout_iter_get_line_extents(iter, nullptr, &extents);
    pango_layout_iter_free(iter);
    return static_cast<double>(extents.y) / PANGO_SCALE;
}

} // namespace platform::text
