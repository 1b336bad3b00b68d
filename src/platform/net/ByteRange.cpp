#include "platform/net/ByteRange.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace platform::net {

namespace {

void skipBlanks(std::string_view& text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
}

// The decimal number the text is, as large as it may be; none for an empty text or one that is not all digits.
std::optional<std::uint64_t> number(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        constexpr auto most = std::numeric_limits<std::uint64_t>::max();
        value = value > (most - digit) / 10 ? most : value * 10 + digit;
    }
    return value;
}

bool unitIsBytes(std::string_view unit) {
    return unit.size() == 5 && std::equal(unit.begin(), unit.end(), "bytes", [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

} // namespace

ByteRange ByteRange::read(std::string_view header, std::uint64_t size) {
    ByteRange range;
    const auto equals = header.find('=');
    if (header.size() > maxHeaderBytes || equals == std::string_view::npos) {
        return range;
    }
    std::string_view unit = header.substr(0, equals);
    std::string_view bounds = header.substr(equals + 1);
    skipBlanks(unit);
    skipBlanks(bounds);
    const auto dash = bounds.find('-');
    if (!unitIsBytes(unit) || dash == std::string_view::npos) {
        return range;
    }
    std::string_view firstText = bounds.substr(0, dash);
    std::string_view lastText = bounds.substr(dash + 1);
    skipBlanks(firstText);
    skipBlanks(lastText);
    const auto first = number(firstText);
    const auto last = number(lastText);
    if (!first) {
        // "-suffix": the file's last bytes.
        if (!firstText.empty() || !last) {
            return range;
        }
        if (*last == 0 || size == 0) {
            range.kind = Kind::unsatisfiable;
            return range;
        }
        range.kind = Kind::part;
        range.first = size - std::min(*last, size);
        range.last = size - 1;
        return range;
    }
    if ((!lastText.empty() && !last) || (last && *last < *first)) {
        return range;
    }
    if (*first >= size) {
        range.kind = Kind::unsatisfiable;
        return range;
    }
    range.kind = Kind::part;
    range.first = *first;
    range.last = std::min(last.value_or(size - 1), size - 1);
    return range;
}

} // namespace platform::net
