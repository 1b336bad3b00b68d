#include "quorvent/standard/loading/components/DelayedParser.h"

#include <utility>

namespace quorvent::standard::loading::components {

DelayedParser::DelayedParser(std::shared_ptr<assets::parser::IParser> parserValue,
                             std::shared_ptr<signals::Signal0> signal)
    : Parser(std::move(parserValue), false), m_signal(std::move(signal)) {
    if (m_signal != nullptr) {
        m_signal->addOnce(this, &DelayedParser::delayFinished);
    }
}

DelayedParser::~DelayedParser() {
    if (m_signal != nullptr) {
        m_signal->remove(this, &DelayedParser::delayFinished);
    }
}

void DelayedParser::delayFinished() {
    ready = true;
}

} // namespace quorvent::standard::loading::components
