#pragma once

#include "platform/ecma/NumberToString.h"

#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform::ecma {

namespace detail {

template <class T>
constexpr bool writtenAsNumber =
    std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> && !std::is_same_v<T, char8_t>;

template <class T>
decltype(auto) textArgument(const T& value) {
    if constexpr (writtenAsNumber<T>) {
        return numberToString(static_cast<double>(value));
    } else {
        return (value);
    }
}

template <class T>
using TextArgument = decltype(textArgument(std::declval<const T&>()));

} // namespace detail

// Texts for people (log lines, reasons): fmt's "{}" places, with every number written as the runtime writes
// a Number ("0.1", "1e+21", never "0.100000"), so texts read the same whatever type held the number.
// The format is checked when compiling.
template <class... Args>
std::string formatText(fmt::format_string<detail::TextArgument<Args>...> format, const Args&... args) {
    return fmt::format(format, detail::textArgument(args)...);
}

// Longer texts are cut in inQuotes: what comes from outside (an id, a name) may be any size.
inline constexpr std::size_t maxQuotedBytes = 1024;

// A name or value between double quotes, the way log texts show what they speak of. (Not "quoted": that
// name would meet std::quoted through argument lookup on std::string.) A text longer than maxQuotedBytes is
// cut there, before a character rather than inside one, and followed by its whole size.
inline std::string inQuotes(std::string_view text) {
    std::size_t kept = text.size();
    if (kept > maxQuotedBytes) {
        kept = maxQuotedBytes;
        // Back to the start of a UTF-8 sequence: continuation bytes are 10xxxxxx.
        while (kept > 0 && (static_cast<unsigned char>(text[kept]) & 0xC0) == 0x80) {
            --kept;
        }
    }
    std::string out;
    out.reserve(kept + 32);
    out += '"';
    out += text.substr(0, kept);
    out += kept < text.size() ? fmt::format("...\" ({} bytes)", text.size()) : "\"";
    return out;
}

} // namespace platform::ecma
