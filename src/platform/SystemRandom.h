#pragma once

#include "platform/Random.h"

#include <cstdint>
#include <random>

namespace platform {

// Uniform numbers from a generator seeded by the operating system, or by the caller for a run that draws the
// same numbers each time.
class SystemRandom : public Random {
public:
    SystemRandom();
    explicit SystemRandom(std::uint64_t seed);

    double next() override;

private:
    std::mt19937_64 m_generator;
};

} // namespace platform
