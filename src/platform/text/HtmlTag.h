#pragma once

#include <map>
#include <string>
#include <string_view>

namespace platform::text {

// One tag of text-field markup: lower-cased name and attribute names, attribute values with their
// character references decoded.
struct HtmlTag {
    std::string name;
    bool closing = false;
    bool selfClosing = false;
    std::map<std::string, std::string> attributes;

    // Reads what lies between '<' and '>'; stray characters are skipped.
    static HtmlTag read(std::string_view body);
    // The value of an attribute, empty when absent.
    [[nodiscard]] std::string attribute(const std::string& key) const;
};

} // namespace platform::text
