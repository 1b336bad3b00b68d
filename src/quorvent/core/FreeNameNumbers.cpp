/*
 * Makes a name unique by appending a number to its base, asking inUse about each candidate.
 * newName tries the numbers that release gave back, smallest first, then counts up from next. A
 * number handed out is not marked as taken: a later call learns that through inUse, so asking
 * again before the name is used can give the same one.
 */
#include "quorvent/core/FreeNameNumbers.h"

#include "platform/ecma/NumberToString.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace quorvent::core {

namespace {
// Numbers written with more digits are never reached by counting.
constexpr std::size_t longestNumber = 15;

std::string numbered(std::string_view base, double number) {
    return std::string(base) + platform::ecma::numberToString(number);
}
} // namespace

std::string FreeNameNumbers::newName(std::string_view base, const InUse& inUse) {
    auto found = m_bases.find(base);
    if (found == m_bases.end()) {
        found = m_bases.emplace(std::string(base), Numbers{}).first;
    }
    Numbers& numbers = found->second;
    while (!numbers.freed.empty()) {
        std::string name = numbered(base, *numbers.freed.begin());
        if (!inUse(name)) {
            return name;
        }
        numbers.freed.erase(numbers.freed.begin());
    }
    std::string name = numbered(base, numbers.next);
    // With "tree1" and "tree2" in use, next moves from 1 to 3 and stays there for the following
    // call.
    while (inUse(name)) {
        name = numbered(base, ++numbers.next);
    }
    return name;
}

void FreeNameNumbers::release(std::string_view name) {
    if (!numbering()) {
        return;
    }
    std::size_t digits = 0;
    while (digits < std::min(name.size(), longestNumber) && name[name.size() - digits - 1] >= '0' &&
           name[name.size() - digits - 1] <= '9') {
        ++digits;
    }
    // Each split of the trailing digits: "tree12" may be "tree" with 12 or "tree1" with 2.
    for (std::size_t length = 1; length <= digits; ++length) {
        const std::string_view number = name.substr(name.size() - length);
        // Counting writes no leading zero: "tree105" is tried with 5 and with 105, but not with
        // 05.
        if (number.front() == '0') {
            continue;
        }
        const auto base = m_bases.find(name.substr(0, name.size() - length));
        std::uint64_t value = 0;
        std::from_chars(number.data(), number.data() + number.size(), value);
        // A number from next upwards is left out, since counting will still reach it.
        if (base != m_bases.end() && static_cast<double>(value) < base->second.next) {
            base->second.freed.insert(static_cast<double>(value));
        }
    }
}

} // namespace quorvent::core
