#pragma once

#include "platform/ecma/NumberToString.h"

#include <fmt/format.h>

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

// A name or value between double quotes, the way log texts show what they speak of. (Not "quoted": that
// name would meet std::quoted through argument lookup on std::string.)
inline std::string inQuotes(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

} // namespace platform::ecma
