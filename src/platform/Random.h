#pragma once

#include <memory>

namespace platform {

// The process-wide source of random numbers, replaceable for tests and reproducible runs.
class Random {
public:
    virtual ~Random() = default;

    // A number in [0, 1).
    virtual double next() = 0;

    static Random& current();
    // Installs `random` for the whole process; nullptr goes back to the system source.
    static void use(std::shared_ptr<Random> random);
};

} // namespace platform
