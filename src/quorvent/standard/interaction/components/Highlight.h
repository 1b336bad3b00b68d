#pragma once

#include "quorvent/standard/components/Fwd.h"

#include <functional>

namespace quorvent::standard::interaction::components {

// The visual feedback of the pointed entity: off or on, with a function run on each change. Switching to
// the state it is already in does nothing, so the two functions run alternately, add first.
class Highlight {
public:
    using Function = std::function<void(standard::components::Display&)>;

    explicit Highlight(Function addFunc = nullptr, Function removeFunc = nullptr);
    virtual ~Highlight() = default;
    // The functions may refer to the highlight itself.
    Highlight(const Highlight&) = delete;
    Highlight& operator=(const Highlight&) = delete;

    virtual void deactivate(standard::components::Display& display);
    virtual void activate(standard::components::Display& display);
    [[nodiscard]] bool isActive() const { return m_activate; }

private:
    Function m_removeFunc;
    Function m_addFunc;
    bool m_activate = false;
};

} // namespace quorvent::standard::interaction::components
