#pragma once

#include "game/dialog/Replique.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace dialog {

// The lines of one conversation in speaking order, with a cursor that starts before the first line.
class DialogSequence {
public:
    using Repliques = std::vector<std::shared_ptr<Replique>>;

    // Shares the caller's list: nothing copies it.
    explicit DialogSequence(std::shared_ptr<Repliques> repliques);
    virtual ~DialogSequence() = default;

    // Back before the first line.
    virtual void reset();
    // Moves one line on; the line now current, or null once the lines are spent (and from then on).
    virtual std::shared_ptr<Replique> goToNextReplique();
    // Null before the first line, past the last one or without a list.
    [[nodiscard]] virtual std::shared_ptr<Replique> getCurrentReplique() const;

    std::int32_t m_currentIndex = -1;
    std::shared_ptr<Repliques> m_repliqueSequence;
};

} // namespace dialog
