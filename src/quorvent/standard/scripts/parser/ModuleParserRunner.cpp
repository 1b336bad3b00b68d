#include "quorvent/standard/scripts/parser/ModuleParserRunner.h"

#include "platform/Clock.h"
#include "quorvent/standard/scripts/parser/ModuleParser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace quorvent::standard::scripts::parser {

namespace {

// Wiring units run between two readings of the clock while the readings show none of them reaching its
// resolution: a reading costs about as much as a small unit.
constexpr std::int32_t maxUnitsAReading = 8;

// How many units to run before reading the clock again: one once a reading has shown time pass; else as many
// as fit within what is left of the allowance, each counted as a whole millisecond, the least a reading shows.
std::int32_t unitsBeforeReading(std::int32_t longest, std::int32_t elapsed, double seconds) {
    if (longest > 0) {
        return 1;
    }
    const auto fit = static_cast<std::int32_t>(std::ceil(seconds * 1000 - elapsed)) - 1;
    return std::clamp<std::int32_t>(fit, 1, maxUnitsAReading);
}

} // namespace

ModuleParserRunner::ModuleParserRunner(std::shared_ptr<ModuleParser> parser) : m_parser(std::move(parser)) {}

void ModuleParserRunner::parse(double seconds) {
    // A callback may drop the parsing entity, and this runner with it.
    const auto keepAlive = weak_from_this().lock();
    const bool wiring = m_parser->isWiring();
    const platform::Clock& clock = platform::Clock::current();
    const std::int32_t start = clock.getTimer();
    std::int32_t last = start;
    // The longest time between two readings: a unit's, or a batch's, which bounds each of its units.
    std::int32_t longest = 0;
    std::int32_t units = 1;
    // The runner holds the parser: the units need not each hold it again.
    do {
        m_parser->parseUnit();
        for (std::int32_t unit = 1; unit < units && m_parser->isWiring(); ++unit) {
            m_parser->parseUnit();
        }
        const std::int32_t now = clock.getTimer();
        longest = std::max(longest, now - last);
        last = now;
        units = wiring ? unitsBeforeReading(longest, last - start, seconds) : 1;
    } while (wiring && m_parser->isWiring() && (last - start + longest) / 1000.0 < seconds);
}

bool ModuleParserRunner::isFinished() const {
    return m_parser->isFinished();
}

double ModuleParserRunner::getProgress() const {
    return m_parser->getProgress();
}

} // namespace quorvent::standard::scripts::parser
