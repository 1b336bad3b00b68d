/*
 * Holds the press and over state of an entity and reports changes through signals that carry its
 * name; setPress opens a press, which setRelease completes as a click or setOut cancels.
 */
#include "quorvent/standard/interaction/components/Interactive.h"

namespace quorvent::standard::interaction::components {

void Interactive::setRelease(const std::string& name) {
    if (m_isPress) {
        // The press is still pending while click listeners run: isPress reads true there, and
        // false in released.
        click.dispatch(name);
    }
    m_isPress = false;
    released.dispatch(name);
}

void Interactive::setPress(const std::string& name) {
    m_isPress = true;
    press.dispatch(name);
}

void Interactive::setOver(const std::string& name) {
    m_isOver = true;
    over.dispatch(name);
}

void Interactive::setOut(const std::string& name) {
    m_isPress = false;
    m_isOver = false;
    out.dispatch(name);
}

void Interactive::release() {
    over.removeAll();
    out.removeAll();
    press.removeAll();
    released.removeAll();
    click.removeAll();
}

Interactive& Interactive::init() {
    m_isOver = false;
    enable = true;
    m_isPress = false;
    return *this;
}

} // namespace quorvent::standard::interaction::components
