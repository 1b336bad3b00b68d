/*
 * Keeps one process-wide source, made by current() on first need; don't hold its reference across
 * use(), which drops this share of it.
 */
#include "platform/Random.h"

#include "platform/SystemRandom.h"

namespace platform {

namespace {
std::shared_ptr<Random>& installed() {
    static std::shared_ptr<Random> random;
    return random;
}
} // namespace

Random& Random::current() {
    auto& random = installed();
    if (!random) {
        random = std::make_shared<SystemRandom>();
    }
    return *random;
}

void Random::use(std::shared_ptr<Random> random) {
    installed() = std::move(random);
}

} // namespace platform
