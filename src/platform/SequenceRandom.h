#pragma once

#include "platform/Random.h"

#include <cstddef>
#include <vector>

namespace platform {

// Gives the listed numbers in turn and starts over after the last: for tests that need known draws.
class SequenceRandom : public Random {
public:
    explicit SequenceRandom(std::vector<double> values);

    double next() override;

private:
    std::vector<double> m_values;
    std::size_t m_position = 0;
};

} // namespace platform
