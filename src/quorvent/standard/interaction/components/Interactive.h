#pragma once

#include "quorvent/signals/Signal.h"

#include <string>

namespace quorvent::standard::interaction::components {

// Makes an entity clickable. The interaction system drives the four setters with the entity's name; each
// changes the flags before dispatching, so a listener reads the new state. Pooled: take with
// Pool::get<Interactive>() then init; Pool::release drops every listener.
class Interactive {
public:
    // On every release the interaction system attributes to the entity.
    signals::Signal1<std::string> released;
    signals::Signal1<std::string> press;
    // The entity became the pointed one.
    signals::Signal1<std::string> over;
    // The entity stopped being the pointed one.
    signals::Signal1<std::string> out;
    // Whether the entity may be pointed at at all.
    bool enable = true;
    // A release that completes a press on the entity, before released.
    signals::Signal1<std::string> click;

    Interactive() = default;
    Interactive(const Interactive&) = delete;
    Interactive& operator=(const Interactive&) = delete;

    // Raises click when a press was pending, then released.
    void setRelease(const std::string& name);
    void setPress(const std::string& name);
    void setOver(const std::string& name);
    // Leaving the entity cancels a pending press.
    void setOut(const std::string& name);
    // For the pool: removes every listener; the flags stay.
    void release();
    [[nodiscard]] bool isPress() const { return m_isPress; }
    [[nodiscard]] bool isOver() const { return m_isOver; }
    // Enabled, neither over nor pressed; listeners are not touched.
    Interactive& init();

private:
    bool m_isPress = false;
    bool m_isOver = false;
};

} // namespace quorvent::standard::interaction::components
