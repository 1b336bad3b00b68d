#include "platform/SystemRandom.h"

namespace platform {

SystemRandom::SystemRandom() : m_generator(std::random_device{}()) {}

SystemRandom::SystemRandom(std::uint64_t seed) : m_generator(seed) {}

double SystemRandom::next() {
    // The top 53 bits give every double of the form k / 2^53, so 1 itself can never come out.
    return static_cast<double>(m_generator() >> 11) * 0x1.0p-53;
}

} // namespace platform
