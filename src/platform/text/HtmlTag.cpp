/*
 * Splits the inside of a tag into a closing mark, a name and attributes in one pass from left to
 * right. The helpers take an index and return the one after what they read, and each tests the
 * bounds first, so an index past the end simply stops the scan.
 */
#include "platform/text/HtmlTag.h"

#include "platform/text/HtmlEntities.h"

#include <algorithm>
#include <cctype>

namespace platform::text {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
}

bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::size_t skipSpaces(std::string_view s, std::size_t i) {
    while (i < s.size() && isSpace(s[i])) {
        ++i;
    }
    return i;
}

std::size_t skipName(std::string_view s, std::size_t i) {
    while (i < s.size() && isNameChar(s[i])) {
        ++i;
    }
    return i;
}

// Reads a quoted or bare value starting at i; returns the index after it.
std::size_t readValue(std::string_view body, std::size_t i, std::string& value) {
    if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
        const std::size_t end = body.find(body[i], i + 1);
        // Without a closing quote the value runs to the end of the tag. The return value is then
        // one past body.size(), which the callers' bounds tests accept.
        const std::size_t stop = end == std::string_view::npos ? body.size() : end;
        value = HtmlEntities::decode(body.substr(i + 1, stop - i - 1));
        return stop + 1;
    }
    const std::size_t start = i;
    // A bare value ends only at white space, so in "size=12/" the slash belongs to the value and
    // does not mark the tag as self-closing.
    while (i < body.size() && !isSpace(body[i])) {
        ++i;
    }
    value = HtmlEntities::decode(body.substr(start, i - start));
    return i;
}

} // namespace

HtmlTag HtmlTag::read(std::string_view body) {
    HtmlTag tag;
    std::size_t i = skipSpaces(body, 0);
    if (i < body.size() && body[i] == '/') {
        tag.closing = true;
        ++i;
    }
    const std::size_t nameEnd = skipName(body, i);
    tag.name = lower(body.substr(i, nameEnd - i));
    i = nameEnd;
    while ((i = skipSpaces(body, i)) < body.size()) {
        if (body[i] == '/') {
            tag.selfClosing = true;
            ++i;
            continue;
        }
        const std::size_t keyEnd = skipName(body, i);
        // No name starts here, so the character is stepped over; without this the loop would never
        // advance. A body such as "!-- x --" ends up with an empty tag name.
        if (keyEnd == i) {
            ++i;
            continue;
        }
        const std::string key = lower(body.substr(i, keyEnd - i));
        i = skipSpaces(body, keyEnd);
        std::string value;
        if (i < body.size() && body[i] == '=') {
            i = readValue(body, skipSpaces(body, i + 1), value);
        }
        // A repeated attribute keeps its last value. One without '=' is stored as empty, which
        // attribute() cannot tell from an absent one.
        tag.attributes[key] = value;
    }
    return tag;
}

std::string HtmlTag::attribute(const std::string& key) const {
    const auto it = attributes.find(key);
    return it == attributes.end() ? std::string() : it->second;
}

} // namespace platform::text
