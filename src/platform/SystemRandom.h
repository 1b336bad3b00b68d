#pragma once

#include "platform/Random.h"

#include <random>

namespace platform {

// Uniform numbers from a generator seeded by the operating system.
class SystemRandom : public Random {
public:
    SystemRandom();

    double next() override;

private:
    std::mt19937_64 m_generator;
};

} // namespace platform
