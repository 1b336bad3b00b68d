/*
 * Keeps an on/off flag and runs the add or remove function only when the flag flips, passing over
 * a function that was not given.
 */
#include "quorvent/standard/interaction/components/Highlight.h"

#include <utility>

namespace quorvent::standard::interaction::components {

Highlight::Highlight(Function addFunc, Function removeFunc)
    : m_removeFunc(std::move(removeFunc)), m_addFunc(std::move(addFunc)) {}

void Highlight::deactivate(standard::components::Display& display) {
    if (!m_activate) {
        return;
    }
    m_activate = false;
    if (m_removeFunc) {
        m_removeFunc(display);
    }
}

void Highlight::activate(standard::components::Display& display) {
    if (m_activate) {
        return;
    }
    // Set before the function runs, so a nested activate returns at once.
    m_activate = true;
    if (m_addFunc) {
        m_addFunc(display);
    }
}

} // namespace quorvent::standard::interaction::components
