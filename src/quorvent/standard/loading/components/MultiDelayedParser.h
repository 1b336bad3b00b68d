#pragma once

#include "quorvent/signals/Signal.h"
#include "quorvent/standard/loading/components/Parser.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quorvent::standard::loading::components {

// A parser that becomes ready once every signal of its list has been raised, in any order. A signal listed
// twice is awaited once (a listener is registered on a signal only once), and an empty list is ready at
// once. Signals are shared with their owners, as for DelayedParser.
class MultiDelayedParser : public Parser {
public:
    MultiDelayedParser(std::shared_ptr<assets::parser::IParser> parser,
                       const std::vector<std::shared_ptr<signals::Signal0>>& signals);
    ~MultiDelayedParser() override;

    virtual void delayFinished();

    // The number of signals still awaited.
    std::int32_t signalsToWait() const { return m_signalToWait; }

private:
    std::int32_t m_signalToWait = 0;
    std::vector<std::shared_ptr<signals::Signal0>> m_signals;
};

} // namespace quorvent::standard::loading::components
