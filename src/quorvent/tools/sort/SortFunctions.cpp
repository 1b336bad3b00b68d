/*
 * Three-way comparisons of numbers and strings, in which a descending order is its ascending one
 * with the operands swapped, so both agree on what counts as equal.
 */
#include "quorvent/tools/sort/SortFunctions.h"

namespace quorvent::tools::sort {

namespace {

// Works on the unsigned byte, so bytes from 128 up sort after ASCII instead of as negative chars.
unsigned char lowerCase(char c) {
    auto code = static_cast<unsigned char>(c);
    return code >= 'A' && code <= 'Z' ? static_cast<unsigned char>(code - 'A' + 'a') : code;
}

std::int32_t sign(double difference) {
    return (difference > 0) - (difference < 0);
}

} // namespace

// Compared, not subtracted: a difference of two 32-bit values does not fit 32 bits.
std::int32_t SortFunctions::ascendingInt(std::int32_t a, std::int32_t b) {
    return (a > b) - (a < b);
}

std::int32_t SortFunctions::descendingInt(std::int32_t a, std::int32_t b) {
    return ascendingInt(b, a);
}

std::int32_t SortFunctions::ascendingFloat(double a, double b) {
    return sign(a - b);
}

std::int32_t SortFunctions::descendingFloat(double a, double b) {
    return sign(b - a);
}

std::int32_t SortFunctions::ascendingString(std::string_view a, std::string_view b) {
    for (std::size_t at = 0; at < a.size() || at < b.size(); ++at) {
        // Both ends cannot meet here, as the loop condition would have stopped; "ab" against "ABc"
        // gets to index 2 and returns -1.
        if (at == a.size()) {
            return -1;
        }
        if (at == b.size()) {
            return 1;
        }
        unsigned char charA = lowerCase(a[at]);
        unsigned char charB = lowerCase(b[at]);
        if (charA != charB) {
            return charA < charB ? -1 : 1;
        }
    }
    return 0;
}

std::int32_t SortFunctions::descendingString(std::string_view a, std::string_view b) {
    return ascendingString(b, a);
}

} // namespace quorvent::tools::sort
