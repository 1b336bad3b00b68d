#pragma once

#include "quorvent/standard/input/components/Fwd.h"

#include <cstdint>
#include <forward_list>
#include <memory>

namespace quorvent::standard::input::components {

// Several key bindings on one entity, newest first; the same binding may be in the list twice.
// The list is handed out as it is: walk a copy when a binding's functions may change it.
class KeyboardMultiInput {
public:
    using Inputs = std::forward_list<std::shared_ptr<KeyboardInput>>;

    // Puts input at the front; a null input is ignored.
    KeyboardMultiInput& addInput(std::shared_ptr<KeyboardInput> input);
    // Unlinks the first element, from the front, that is input itself.
    KeyboardMultiInput& removeInput(const KeyboardInput* input);
    // Unlinks and returns the first binding, from the front, of that key code; null when there is none.
    std::shared_ptr<KeyboardInput> removeKey(std::uint32_t keyCode);
    const Inputs& inputs() const { return m_inputs; }
    KeyboardMultiInput& init() { return *this; }
    // Empties the list (for the pool).
    void release() { m_inputs.clear(); }

private:
    Inputs m_inputs;
};

} // namespace quorvent::standard::input::components
