#include "quorvent/standard/loading/components/MultiDelayedParser.h"

#include <algorithm>
#include <utility>

namespace quorvent::standard::loading::components {

MultiDelayedParser::MultiDelayedParser(std::shared_ptr<assets::parser::IParser> parserValue,
                                       const std::vector<std::shared_ptr<signals::Signal0>>& signals)
    : Parser(std::move(parserValue), false) {
    for (const auto& signal : signals) {
        if (signal != nullptr && std::ranges::find(m_signals, signal) == m_signals.end()) {
            m_signals.push_back(signal);
        }
    }
    m_signalToWait = static_cast<std::int32_t>(m_signals.size());
    ready = m_signalToWait == 0;
    for (const auto& signal : m_signals) {
        signal->addOnce(this, &MultiDelayedParser::delayFinished);
    }
}

MultiDelayedParser::~MultiDelayedParser() {
    for (const auto& signal : m_signals) {
        signal->remove(this, &MultiDelayedParser::delayFinished);
    }
}

void MultiDelayedParser::delayFinished() {
    --m_signalToWait;
    if (m_signalToWait <= 0) {
        ready = true;
    }
}

} // namespace quorvent::standard::loading::components
