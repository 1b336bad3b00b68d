#pragma once

#include "platform/Random.h"
#include "platform/SequenceRandom.h"

#include <memory>
#include <vector>

namespace testsupport {

// Makes the platform's random source give the listed numbers in turn for the life of the object.
class ScopedRandom {
public:
    explicit ScopedRandom(std::vector<double> values) {
        platform::Random::use(std::make_shared<platform::SequenceRandom>(std::move(values)));
    }
    ~ScopedRandom() { platform::Random::use(nullptr); }

    ScopedRandom(const ScopedRandom&) = delete;
    ScopedRandom& operator=(const ScopedRandom&) = delete;
};

} // namespace testsupport
