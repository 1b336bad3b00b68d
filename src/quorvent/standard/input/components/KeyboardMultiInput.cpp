/*
 * Edits the singly linked list of an entity's key bindings. Insertion is at the front and removal
 * searches from there, so of several matches the newest goes first.
 */
#include "quorvent/standard/input/components/KeyboardMultiInput.h"

#include "quorvent/standard/input/components/KeyboardInput.h"

namespace quorvent::standard::input::components {

KeyboardMultiInput& KeyboardMultiInput::addInput(std::shared_ptr<KeyboardInput> input) {
    // Keeping null out lets removeKey dereference every element without a check.
    if (input != nullptr) {
        m_inputs.push_front(std::move(input));
    }
    return *this;
}

KeyboardMultiInput& KeyboardMultiInput::removeInput(const KeyboardInput* input) {
    // A forward list can erase only behind a known element, so before trails it by one.
    for (auto before = m_inputs.before_begin(), it = m_inputs.begin(); it != m_inputs.end(); before = it++) {
        if (it->get() == input) {
            m_inputs.erase_after(before);
            break;
        }
    }
    return *this;
}

std::shared_ptr<KeyboardInput> KeyboardMultiInput::removeKey(std::uint32_t keyCode) {
    for (auto before = m_inputs.before_begin(), it = m_inputs.begin(); it != m_inputs.end(); before = it++) {
        if ((*it)->keyCode == keyCode) {
            // Copied before the erase, which destroys the list's own pointer. If bindings for 68,
            // 32 and 68 were added in that order, removeKey(68) returns the last one added and
            // leaves the first.
            std::shared_ptr<KeyboardInput> removed = *it;
            m_inputs.erase_after(before);
            return removed;
        }
    }
    return nullptr;
}

} // namespace quorvent::standard::input::components
