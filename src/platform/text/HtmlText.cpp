#include "platform/text/HtmlText.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <optional>
#include <vector>

namespace platform::text {

namespace {

struct Tag {
    std::string name;
    bool closing = false;
    bool selfClosing = false;
    std::map<std::string, std::string> attributes;
};

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_'; }

std::size_t skipSpaces(std::string_view s, std::size_t i) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])) != 0) {
        ++i;
    }
    return i;
}

std::string decodeEntities(std::string_view text);

// Body is what lies between '<' and '>'.
Tag readTag(std::string_view body) {
    Tag tag;
    std::size_t i = skipSpaces(body, 0);
    if (i < body.size() && body[i] == '/') {
        tag.closing = true;
        ++i;
    }
    const std::size_t nameStart = i;
    while (i < body.size() && isNameChar(body[i])) {
        ++i;
    }
    tag.name = lower(body.substr(nameStart, i - nameStart));
    while (true) {
        i = skipSpaces(body, i);
        if (i >= body.size()) {
            break;
        }
        if (body[i] == '/') {
            tag.selfClosing = true;
            ++i;
            continue;
        }
        const std::size_t keyStart = i;
        while (i < body.size() && isNameChar(body[i])) {
            ++i;
        }
        if (i == keyStart) {
            ++i;  // stray character
            continue;
        }
        std::string key = lower(body.substr(keyStart, i - keyStart));
        i = skipSpaces(body, i);
        std::string value;
        if (i < body.size() && body[i] == '=') {
            i = skipSpaces(body, i + 1);
            if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
                const char quote = body[i];
                const std::size_t end = body.find(quote, i + 1);
                const std::size_t stop = end == std::string_view::npos ? body.size() : end;
                value = std::string(body.substr(i + 1, stop - i - 1));
                i = stop + 1;
            } else {
                const std::size_t valueStart = i;
                while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i])) == 0) {
                    ++i;
                }
                value = std::string(body.substr(valueStart, i - valueStart));
            }
        }
        tag.attributes[key] = decodeEntities(value);
    }
    return tag;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::optional<std::uint32_t> codePoint(std::string_view name) {
    static const std::map<std::string, std::uint32_t, std::less<>> named = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
    if (const auto it = named.find(name); it != named.end()) {
        return it->second;
    }
    if (name.size() < 2 || name[0] != '#') {
        return std::nullopt;
    }
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    std::uint32_t cp = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
    const bool valid = error == std::errc() && end == digits.data() + digits.size() && !digits.empty() && cp > 0 &&
                       cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    return valid ? std::optional<std::uint32_t>(cp) : std::nullopt;
}

std::string decodeEntities(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t semicolon = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
        if (semicolon != std::string_view::npos && semicolon - i <= 10) {
            if (const auto cp = codePoint(text.substr(i + 1, semicolon - i - 1))) {
                appendUtf8(out, *cp);
                i = semicolon + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

std::optional<std::uint32_t> readColor(std::string_view value) {
    if (!value.empty() && value[0] == '#') {
        value.remove_prefix(1);
    } else if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
        value.remove_prefix(2);
    }
    std::uint32_t rgb = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), rgb, 16);
    if (error != std::errc() || end != value.data() + value.size() || value.empty()) {
        return std::nullopt;
    }
    return rgb & 0xFFFFFFu;
}

std::optional<double> readNumber(std::string_view value) {
    double number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || value.empty()) {
        return std::nullopt;
    }
    return number;
}

std::optional<TextFormatAlign> readAlign(const std::string& value) {
    const std::string v = lower(value);
    if (v == "left") {
        return TextFormatAlign::left;
    }
    if (v == "center") {
        return TextFormatAlign::center;
    }
    if (v == "right") {
        return TextFormatAlign::right;
    }
    if (v == "justify") {
        return TextFormatAlign::justify;
    }
    return std::nullopt;
}

void applyFont(const Tag& tag, TextFormat& format) {
    if (const auto it = tag.attributes.find("color"); it != tag.attributes.end()) {
        if (const auto rgb = readColor(it->second)) {
            format.color = rgb;
        }
    }
    if (const auto it = tag.attributes.find("size"); it != tag.attributes.end() && !it->second.empty()) {
        const bool relative = it->second[0] == '+' || it->second[0] == '-';
        const std::string_view digits = it->second[0] == '+' ? std::string_view(it->second).substr(1) : it->second;
        if (const auto size = readNumber(digits); size && (relative || *size > 0)) {
            format.size = std::clamp((relative ? format.size.value_or(12.0) : 0.0) + *size, 1.0, 1000.0);
        }
    }
    if (const auto it = tag.attributes.find("face"); it != tag.attributes.end() && !it->second.empty()) {
        format.font = it->second;
    }
}

class Reader {
public:
    Reader(std::string_view html, const TextFormat& base) : m_html(html), m_current(base) {}

    StyledText read() {
        std::size_t i = 0;
        while (i < m_html.size()) {
            const char c = m_html[i];
            if (c == '<' && startsTag(i)) {
                const std::size_t close = m_html.find('>', i);
                flush();
                handle(readTag(m_html.substr(i + 1, close - i - 1)));
                i = close + 1;
            } else if (c == '&') {
                i = entity(i);
            } else {
                m_pending += c;
                ++i;
            }
        }
        flush();
        return std::move(m_out);
    }

private:
    bool startsTag(std::size_t i) const {
        if (i + 1 >= m_html.size() || m_html.find('>', i) == std::string_view::npos) {
            return false;
        }
        const char next = m_html[i + 1];
        return std::isalpha(static_cast<unsigned char>(next)) != 0 || next == '/' || next == '!';
    }

    std::size_t entity(std::size_t i) {
        const std::size_t semicolon = m_html.find(';', i);
        if (semicolon != std::string_view::npos && semicolon - i <= 10) {
            if (const auto cp = codePoint(m_html.substr(i + 1, semicolon - i - 1))) {
                appendUtf8(m_pending, *cp);
                return semicolon + 1;
            }
        }
        m_pending += '&';
        return i + 1;
    }

    void flush() {
        m_out.append(m_pending, m_current);
        m_pending.clear();
    }

    void newLine() { m_out.append("\n", m_current); }

    void handle(const Tag& tag) {
        if (tag.closing) {
            close(tag.name);
            return;
        }
        if (tag.name == "br") {
            newLine();
            return;
        }
        const bool known = tag.name == "p" || tag.name == "b" || tag.name == "i" || tag.name == "u" ||
                           tag.name == "font";
        if (!known || tag.selfClosing) {
            return;
        }
        m_open.push_back({tag.name, m_current});
        if (tag.name == "p") {
            if (!m_out.text().empty() && m_out.text().back() != '\n') {
                newLine();
            }
            if (const auto it = tag.attributes.find("align"); it != tag.attributes.end()) {
                if (const auto align = readAlign(it->second)) {
                    m_current.align = align;
                }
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

    void close(const std::string& name) {
        const auto it = std::find_if(m_open.rbegin(), m_open.rend(),
                                     [&name](const auto& open) { return open.first == name; });
        if (it == m_open.rend()) {
            return;
        }
        m_current = it->second;
        m_open.erase(std::prev(it.base()), m_open.end());
    }

    std::string_view m_html;
    TextFormat m_current;
    std::string m_pending;
    StyledText m_out;
    std::vector<std::pair<std::string, TextFormat>> m_open;
};

std::string escape(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\n':
            out += "<br>";
            break;
        default:
            out += c;
        }
    }
    return out;
}

const char* alignName(TextFormatAlign align) {
    switch (align) {
    case TextFormatAlign::left:
        return "left";
    case TextFormatAlign::center:
        return "center";
    case TextFormatAlign::right:
        return "right";
    case TextFormatAlign::justify:
        return "justify";
    }
    return "left";
}

}  // namespace

StyledText HtmlText::parse(std::string_view html, const TextFormat& base) { return Reader(html, base).read(); }

std::string HtmlText::write(const StyledText& text) {
    const std::vector<TextRun>& runs = text.runs();
    const TextFormatAlign align = runs.empty() ? TextFormatAlign::left : runs.front().format.align.value_or(TextFormatAlign::left);
    std::string out = fmt::format("<p align=\"{}\">", alignName(align));
    for (const TextRun& run : runs) {
        const TextFormat& f = run.format;
        out += fmt::format("<font face=\"{}\" size=\"{}\" color=\"#{:06X}\">", escape(f.font.value_or("")),
                           f.size.value_or(12.0), f.color.value_or(0));
        const std::string open = std::string(f.bold.value_or(false) ? "<b>" : "") +
                                 (f.italic.value_or(false) ? "<i>" : "") + (f.underline.value_or(false) ? "<u>" : "");
        const std::string close = std::string(f.underline.value_or(false) ? "</u>" : "") +
                                  (f.italic.value_or(false) ? "</i>" : "") + (f.bold.value_or(false) ? "</b>" : "");
        out += open + escape(std::string_view(text.text()).substr(run.begin, run.end - run.begin)) + close + "</font>";
    }
    return out + "</p>";
}

}  // namespace platform::text
