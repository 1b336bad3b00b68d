#pragma once

#include "quorvent/signals/Signal.h"
#include "quorvent/standard/loading/components/Parser.h"

#include <memory>

namespace quorvent::standard::loading::components {

// A parser that becomes ready when a signal is raised, in practice a loader's completed. A signal raised
// before the parser was made is never seen. The signal is shared with its owner
// (`std::shared_ptr<Signal0>(loader, &loader->completed)`), so the parser can always unhook itself.
class DelayedParser : public Parser {
public:
    DelayedParser(std::shared_ptr<assets::parser::IParser> parser, std::shared_ptr<signals::Signal0> signal);
    ~DelayedParser() override;

    virtual void delayFinished();

private:
    std::shared_ptr<signals::Signal0> m_signal;
};

} // namespace quorvent::standard::loading::components
