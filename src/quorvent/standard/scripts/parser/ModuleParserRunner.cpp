#include "quorvent/standard/scripts/parser/ModuleParserRunner.h"

#include "platform/Clock.h"
#include "quorvent/standard/scripts/parser/ModuleParser.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace quorvent::standard::scripts::parser {

ModuleParserRunner::ModuleParserRunner(std::shared_ptr<ModuleParser> parser) : m_parser(std::move(parser)) {}

void ModuleParserRunner::parse(double seconds) {
    // A callback may drop the parsing entity, and this runner with it.
    const auto keepAlive = weak_from_this().lock();
    const bool wiring = m_parser->isWiring();
    const platform::Clock& clock = platform::Clock::current();
    const std::int32_t start = clock.getTimer();
    std::int32_t last = start;
    std::int32_t longest = 0;
    do {
        m_parser->parse(seconds - (last - start) / 1000.0);
        const std::int32_t now = clock.getTimer();
        longest = std::max(longest, now - last);
        last = now;
    } while (wiring && m_parser->isWiring() && (last - start + longest) / 1000.0 < seconds);
}

bool ModuleParserRunner::isFinished() const {
    return m_parser->isFinished();
}

double ModuleParserRunner::getProgress() const {
    return m_parser->getProgress();
}

} // namespace quorvent::standard::scripts::parser
