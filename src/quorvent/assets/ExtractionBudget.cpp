/*
 * Grants a request whole or not at all, keeping a running total within the limit.
 */
#include "quorvent/assets/ExtractionBudget.h"

namespace quorvent::assets {

bool ExtractionBudget::take(std::uint64_t bytes) {
    // m_taken never exceeds m_limit, so this subtraction can't wrap, whereas m_taken + bytes
    // could. With a limit of 100 and 60 taken, 40 is granted and 41 refused.
    if (bytes > m_limit - m_taken) {
        return false;
    }
    m_taken += bytes;
    return true;
}

} // namespace quorvent::assets
