#pragma once

#include "platform/display/Fwd.h"

#include <bitset>
#include <cstdint>

namespace platform::app {

// Turns key presses and releases of a window or a script into the stage's key events. The modifier flags
// of each event are the Shift, Control and Alt keys held at that moment.
class KeyInput {
public:
    explicit KeyInput(display::Stage& stage) : m_stage(stage) {}

    // Sends keyDown (again for a held key, as auto-repeat does). A code of 256 or more is dropped: no
    // event, no change (false).
    bool press(std::uint32_t keyCode);
    // Sends keyUp; dropped like press.
    bool release(std::uint32_t keyCode);
    // Forgets the held keys without events, as when the application loses the focus.
    void releaseAll() { m_held.reset(); }

private:
    void send(bool down, std::uint32_t keyCode);

    display::Stage& m_stage;
    std::bitset<256> m_held;
};

} // namespace platform::app
