/*
 * Turns markup into styled text and back. Reader collects characters in a pending buffer and hands
 * them to the output with the current format whenever a tag arrives; opening tags save that format
 * on a stack before changing it, and closing tags restore it. Malformed attribute values leave the
 * inherited format alone. Writing emits one font element per run inside a single paragraph, with
 * values filled in for unset fields.
 */
#include "platform/text/HtmlText.h"

#include "platform/text/HtmlEntities.h"
#include "platform/text/HtmlTag.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace platform::text {

namespace {

// Takes "#FF0000", "0xFF0000" or plain "FF0000". The mask drops anything above 24 bits, so
// "80FF0000" gives FF0000, while a number too big for 32 bits or a trailing stray character gives
// no colour.
std::optional<std::uint32_t> readColor(std::string_view value) {
    if (!value.empty() && value[0] == '#') {
        value.remove_prefix(1);
    } else if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
        value.remove_prefix(2);
    }
    std::uint32_t rgb = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), rgb, 16);
    if (value.empty() || error != std::errc() || end != value.data() + value.size()) {
        return std::nullopt;
    }
    return rgb & 0xFFFFFFu;
}

// "12" sets the size, "+2" and "-2" change it.
std::optional<double> readSize(std::string_view value, double current) {
    const bool relative = !value.empty() && (value[0] == '+' || value[0] == '-');
    // std::from_chars reads a leading '-' but not a '+', so only the plus is removed.
    if (!value.empty() && value[0] == '+') {
        value.remove_prefix(1);
    }
    double number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || (!relative && number <= 0)) {
        return std::nullopt;
    }
    // The clamp keeps relative steps in range: "-20" at size 12 would be -8 and becomes 1.
    return std::clamp((relative ? current : 0.0) + number, 1.0, 1000.0);
}

std::optional<TextFormatAlign> readAlign(std::string value) {
    std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
    static const std::pair<const char*, TextFormatAlign> names[] = {{"left", TextFormatAlign::left},
                                                                    {"center", TextFormatAlign::center},
                                                                    {"right", TextFormatAlign::right},
                                                                    {"justify", TextFormatAlign::justify}};
    for (const auto& [name, align] : names) {
        if (value == name) {
            return align;
        }
    }
    return std::nullopt;
}

const char* alignName(TextFormatAlign align) {
    switch (align) {
        case TextFormatAlign::center:
            return "center";
        case TextFormatAlign::right:
            return "right";
        case TextFormatAlign::justify:
            return "justify";
        case TextFormatAlign::left:
            break;
    }
    return "left";
}

// Each attribute is applied only if it can be read, so the others keep the value of the enclosing
// tag. A relative size counts from the enclosing size, or from 12 when none is set.
void applyFont(const HtmlTag& tag, TextFormat& format) {
    if (const auto rgb = readColor(tag.attribute("color"))) {
        format.color = rgb;
    }
    if (const auto size = readSize(tag.attribute("size"), format.size.value_or(12.0))) {
        format.size = size;
    }
    if (const std::string face = tag.attribute("face"); !face.empty()) {
        format.font = face;
    }
}

// Walks the markup once, keeping the formats of the open tags on a stack.
class Reader {
public:
    Reader(std::string_view html, const TextFormat& base) : m_html(html), m_current(base), m_tagEnd(html.find('>')) {}

    StyledText read() {
        std::size_t i = 0;
        while (i < m_html.size()) {
            if (m_html[i] == '<' && startsTag(i)) {
                const std::size_t close = nextTagEnd(i);
                // The pending text was read before this tag, so it must go out before handle
                // changes m_current; the newline test in open also needs it in m_out.
                flush();
                handle(HtmlTag::read(m_html.substr(i + 1, close - i - 1)));
                i = close + 1;
            } else if (const std::size_t next = HtmlEntities::decodeAt(m_html, i, m_pending); next != i) {
                i = next;
            } else {
                m_pending += m_html[i++];
            }
        }
        flush();
        // Moves the result out, so a Reader is good for one read.
        return std::move(m_out);
    }

private:
    // The first '>' at or after i. Remembered, so that many '<' without one do not each search to the end.
    std::size_t nextTagEnd(std::size_t i) {
        // Positions only grow, so a remembered '>' stays the right answer until i passes it. npos
        // is larger than any index, so once no '>' is left the search is not repeated.
        if (m_tagEnd < i) {
            m_tagEnd = m_html.find('>', i);
        }
        return m_tagEnd;
    }

    // Decides whether a '<' is markup: "a < b" and "<3" stay text, as does a '<' with no '>' after
    // it. The first '>' ends the tag even inside a quoted attribute, so a value has to carry it as
    // &gt;.
    [[nodiscard]] bool startsTag(std::size_t i) {
        if (i + 1 >= m_html.size() || nextTagEnd(i) == std::string_view::npos) {
            return false;
        }
        const char next = m_html[i + 1];
        return std::isalpha(static_cast<unsigned char>(next)) != 0 || next == '/' || next == '!';
    }

    // An empty buffer adds no run, and append joins equal formats, so flushing at a tag that is
    // then dropped does not split the text.
    void flush() {
        m_out.append(m_pending, m_current);
        m_pending.clear();
    }

    void handle(const HtmlTag& tag) {
        if (tag.closing) {
            close(tag.name);
        } else if (tag.name == "br") {
            m_out.append("\n", m_current);
        } else if (!tag.selfClosing &&
                   (tag.name == "p" || tag.name == "b" || tag.name == "i" || tag.name == "u" || tag.name == "font")) {
            open(tag);
        }
    }

    void open(const HtmlTag& tag) {
        // The index is taken before the push, so it is the position the new entry will have. The
        // entry stores the format from before this tag, which is what close restores.
        m_openAt[tag.name].push_back(m_open.size());
        m_open.emplace_back(tag.name, m_current);
        if (tag.name == "p") {
            // A paragraph breaks the line only when text precedes it that does not already end in
            // one. Closing adds no break: "<p>a</p><p>b</p>" gives "a\nb", but "<p>a</p>b" gives
            // "ab".
            if (!m_out.text().empty() && m_out.text().back() != '\n') {
                m_out.append("\n", m_current);
            }
            if (const auto align = readAlign(tag.attribute("align"))) {
                m_current.align = align;
            }
        } else if (tag.name == "b") {
            m_current.bold = true;
        } else if (tag.name == "i") {
            m_current.italic = true;
        } else if (tag.name == "u") {
            m_current.underline = true;
        } else {
            applyFont(tag, m_current);
        }
    }

    // Closing a tag also closes every tag opened inside it; a tag that is not open is ignored.
    void close(const std::string& name) {
        const auto found = m_openAt.find(name);
        if (found == m_openAt.end() || found->second.empty()) {
            return;
        }
        // In "<b><i>x</b>y", b is at 0 and i at 1. Closing b restores the format saved at 0 and
        // removes both entries, so y is plain and a later "</i>" finds nothing open.
        const std::size_t at = found->second.back();
        m_current = m_open[at].second;
        while (m_open.size() > at) {
            // Both structures shrink together; a position left in m_openAt would point past the
            // end of m_open.
            m_openAt[m_open.back().first].pop_back();
            m_open.pop_back();
        }
    }

    std::string_view m_html;
    TextFormat m_current;
    std::string m_pending;
    StyledText m_out;
    std::vector<std::pair<std::string, TextFormat>> m_open;
    // Where each name sits in m_open, innermost last, so a closing tag finds its match at once.
    std::map<std::string, std::vector<std::size_t>, std::less<>> m_openAt;
    std::size_t m_tagEnd;
};

} // namespace

StyledText HtmlText::parse(std::string_view html, const TextFormat& base) {
    return Reader(html, base).read();
}

std::string HtmlText::write(const StyledText& text) {
    const std::vector<TextRun>& runs = text.runs();
    const TextFormatAlign align =
        runs.empty() ? TextFormatAlign::left : runs.front().format.align.value_or(TextFormatAlign::left);
    std::string out = fmt::format("<p align=\"{}\">", alignName(align));
    for (const TextRun& run : runs) {
        const TextFormat& f = run.format;
        const bool bold = f.bold.value_or(false);
        const bool italic = f.italic.value_or(false);
        const bool underline = f.underline.value_or(false);
        // The colour is padded to six digits, so 0xFF is written as #0000FF. An unset font becomes
        // an empty face, which applyFont ignores when the markup is read back.
        out += fmt::format("<font face=\"{}\" size=\"{}\" color=\"#{:06X}\">{}{}{}",
                           HtmlEntities::escape(f.font.value_or("")), f.size.value_or(12.0), f.color.value_or(0),
                           bold ? "<b>" : "", italic ? "<i>" : "", underline ? "<u>" : "");
        // Run bounds are byte offsets, so they can slice the UTF-8 text directly. escape turns
        // line ends into <br>.
        out += HtmlEntities::escape(std::string_view(text.text()).substr(run.begin, run.end - run.begin));
        out += fmt::format("{}{}{}</font>", underline ? "</u>" : "", italic ? "</i>" : "", bold ? "</b>" : "");
    }
    return out + "</p>";
}

} // namespace platform::text
