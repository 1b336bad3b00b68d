#pragma once

#include <concepts>
#include <cstdint>
#include <string_view>

namespace quorvent::tools::sort {

// An enumeration of constructors, as a class whose values know their position and name.
template <class E>
concept IndexedEnum = requires(const E& value) {
    { value.index() } -> std::convertible_to<std::int32_t>;
};
template <class E>
concept NamedEnum = requires(const E& value) {
    { value.name() } -> std::convertible_to<std::string_view>;
};

// Comparisons for sorting: negative when a sorts before b, positive after, 0 when equal. With the
// standard algorithms: std::ranges::sort(names, [](auto& a, auto& b) { return ascendingString(a, b) < 0; }).
class SortFunctions {
public:
    SortFunctions() = delete;

    static std::int32_t ascendingInt(std::int32_t a, std::int32_t b);
    static std::int32_t descendingInt(std::int32_t a, std::int32_t b);

    // Equal, also when the difference is not a number.
    static std::int32_t ascendingFloat(double a, double b);
    static std::int32_t descendingFloat(double a, double b);

    // Ignores ASCII case, orders by byte value, and puts a string before every longer string that
    // starts with it.
    static std::int32_t ascendingString(std::string_view a, std::string_view b);
    static std::int32_t descendingString(std::string_view a, std::string_view b);

    template <IndexedEnum E>
    static std::int32_t ascendingEnumByIndex(const E& a, const E& b) {
        return ascendingInt(a.index(), b.index());
    }
    template <IndexedEnum E>
    static std::int32_t descendingEnumByIndex(const E& a, const E& b) {
        return descendingInt(a.index(), b.index());
    }
    template <NamedEnum E>
    static std::int32_t ascendingEnumByName(const E& a, const E& b) {
        return ascendingString(a.name(), b.name());
    }
    template <NamedEnum E>
    static std::int32_t descendingEnumByName(const E& a, const E& b) {
        return descendingString(a.name(), b.name());
    }
};

} // namespace quorvent::tools::sort
