#pragma once

#include "platform/display/Fwd.h"
#include "platform/events/Fwd.h"
#include "platform/events/WatchedPtr.h"

#include <array>
#include <cstdint>
#include <vector>

namespace quorvent::standard::input::utils {

// The keyboard state of the whole game, polled by key code: which of the codes 0 to 255 are down, and
// whether Shift, Control and Alt were held at the most recent key event. Fed by the key and focus events
// of the display object it listens to (the stage); losing or gaining the focus lets every key go.
// A key event with a code of 256 or more changes nothing.
class KeyPoll {
public:
    KeyPoll();
    // Stops listening.
    ~KeyPoll();
    KeyPoll(const KeyPoll&) = delete;
    KeyPoll& operator=(const KeyPoll&) = delete;

    // Moves the listeners to displayObject; null only stops listening. The key bits stay as they are.
    void setListener(platform::display::DisplayObject* displayObject);
    // False once the display object listened to is gone.
    bool hasListener() const { return m_dispObj.get() != nullptr; }

    // Codes outside 0..255 are never down.
    bool isDown(std::int32_t keyCode) const;
    bool isUp(std::int32_t keyCode) const { return !isDown(keyCode); }
    // The codes of the keys down, ascending.
    std::vector<std::int32_t> getKeysDown() const;
    bool isShiftPressed() const { return m_shiftPressed; }
    bool isCtrlPressed() const { return m_ctrlPressed; }
    bool isAltPressed() const { return m_altPressed; }
    // Copies the event's modifier flags; the key bits stay.
    void updateModifiers(const platform::events::KeyboardEvent& event);

    void keyDownListener(platform::events::KeyboardEvent& event);
    void keyUpListener(platform::events::KeyboardEvent& event);
    void activateListener(platform::events::Event& event);
    void deactivateListener(platform::events::Event& event);

private:
    static constexpr std::uint32_t keyCount = 256;

    // Bit (code mod 8) of byte (code / 8); none outside the state.
    std::uint8_t* stateOf(std::uint32_t keyCode, std::uint8_t& bit);
    void clearStates() { m_states.fill(0); }

    // The position of the bit b for each value of b mod 37, b being a single set bit.
    std::array<std::int32_t, 37> mod37BitPosition{};
    std::array<std::uint8_t, keyCount / 8> m_states{};
    bool m_shiftPressed = false;
    // May go before this poll.
    platform::events::WatchedPtr<platform::display::DisplayObject> m_dispObj;
    bool m_ctrlPressed = false;
    bool m_altPressed = false;
};

} // namespace quorvent::standard::input::utils
