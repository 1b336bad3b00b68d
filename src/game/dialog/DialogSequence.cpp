#include "game/dialog/DialogSequence.h"

#include <utility>

namespace dialog {

DialogSequence::DialogSequence(std::shared_ptr<Repliques> repliques) : m_repliqueSequence(std::move(repliques)) {}

void DialogSequence::reset() {
    m_currentIndex = -1;
}

std::shared_ptr<Replique> DialogSequence::goToNextReplique() {
    // Stops growing at the end instead of wrapping round to a valid index.
    if (m_currentIndex < INT32_MAX) {
        ++m_currentIndex;
    }
    return getCurrentReplique();
}

std::shared_ptr<Replique> DialogSequence::getCurrentReplique() const {
    if (m_repliqueSequence == nullptr || m_currentIndex < 0 ||
        static_cast<std::size_t>(m_currentIndex) >= m_repliqueSequence->size()) {
        return nullptr;
    }
    return (*m_repliqueSequence)[static_cast<std::size_t>(m_currentIndex)];
}

} // namespace dialog
