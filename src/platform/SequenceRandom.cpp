/*
 * Replays a fixed list of numbers, wrapping by modulo: with two values, m_position runs 0, 1, 0;
 * an empty list yields 0.
 */
#include "platform/SequenceRandom.h"

namespace platform {

SequenceRandom::SequenceRandom(std::vector<double> values) : m_values(std::move(values)) {}

double SequenceRandom::next() {
    if (m_values.empty()) {
        return 0;
    }
    double value = m_values[m_position];
    m_position = (m_position + 1) % m_values.size();
    return value;
}

} // namespace platform
