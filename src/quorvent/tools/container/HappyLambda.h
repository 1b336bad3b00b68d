#pragma once

#include <iterator>
#include <memory>
#include <ranges>

namespace quorvent::tools::container {

class HappyLambda {
public:
    // Item by item with ==, so shared pointers compare by identity and plain values by value. The same
    // collection object is equal to itself without being walked.
    template <std::ranges::input_range A, std::ranges::input_range B>
    static bool equals(const A& a, const B& b) {
        if (static_cast<const void*>(std::addressof(a)) == static_cast<const void*>(std::addressof(b))) {
            return true;
        }
        auto itemA = std::ranges::begin(a);
        auto itemB = std::ranges::begin(b);
        for (; itemA != std::ranges::end(a) && itemB != std::ranges::end(b); ++itemA, ++itemB) {
            if (!(*itemA == *itemB)) {
                return false;
            }
        }
        return itemA == std::ranges::end(a) && itemB == std::ranges::end(b);
    }
};

} // namespace quorvent::tools::container
