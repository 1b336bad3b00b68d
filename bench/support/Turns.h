#pragma once

#include <chrono>

namespace benchsupport {

// The code measured and its floor (or reference) run in turns, so that both meet the same machine
// load; the ratio of their summed times holds better than the absolute times on a shared machine.
class Turns {
public:
    // Runs `measured`, then `floor`, and returns the seconds `measured` took.
    template <class Measured, class Floor>
    double run(Measured&& measured, Floor&& floor) {
        const double spent = time(measured);
        m_measuredSeconds += spent;
        m_floorSeconds += time(floor);
        return spent;
    }

    [[nodiscard]] double ratio() const { return m_measuredSeconds / m_floorSeconds; }
    // The floor's time over all turns.
    [[nodiscard]] double floorSeconds() const { return m_floorSeconds; }

    template <class Work>
    static double time(Work&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    double m_measuredSeconds = 0;
    double m_floorSeconds = 0;
};

} // namespace benchsupport
