#pragma once

#include <cstdint>

namespace quorvent::assets {

// What the archives of one load may bring into memory together: each archive read and every entry
// extracted from it. Shared by the parsers of the load, so that many small archives cannot add up to more
// than one large one may hold.
class ExtractionBudget {
public:
    // As much as one archive may declare.
    static constexpr std::uint64_t loadBytes = std::uint64_t{1} << 30;

    explicit ExtractionBudget(std::uint64_t limit = loadBytes) : m_limit(limit) {}

    // Counts the bytes; false, counting nothing, when they would pass the limit.
    bool take(std::uint64_t bytes);
    [[nodiscard]] std::uint64_t limit() const { return m_limit; }

private:
    std::uint64_t m_limit;
    std::uint64_t m_taken = 0;
};

} // namespace quorvent::assets
