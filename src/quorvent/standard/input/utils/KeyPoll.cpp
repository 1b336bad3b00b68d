/*
 * Keeps one bit per key code, set and cleared by keyboard events and read by polling. setListener
 * decides which display object feeds the bits, and a focus change wipes them. The constructor's
 * remainder table lets getKeysDown turn a single bit back into its position without testing all
 * eight.
 */
#include "quorvent/standard/input/utils/KeyPoll.h"

#include "platform/display/DisplayObject.h"
#include "platform/events/Event.h"
#include "platform/events/KeyboardEvent.h"

namespace quorvent::standard::input::utils {

using platform::events::Event;
using platform::events::KeyboardEvent;

KeyPoll::KeyPoll() {
    // 2 is a primitive root modulo 37, so the 32 single bits land on 32 different remainders.
    for (std::int32_t position = 0; position < 32; ++position) {
        // Bit 6 has the value 64, and 64 % 37 = 27, so entry 27 holds 6.
        mod37BitPosition[(std::uint64_t{1} << position) % 37] = position;
    }
    // No power of two is divisible by 37, so this entry belongs to the value 0 alone.
    mod37BitPosition[0] = 32;
}

KeyPoll::~KeyPoll() {
    setListener(nullptr);
}

// The old object is released first, so passing the same object again leaves it with one set of
// listeners.
void KeyPoll::setListener(platform::display::DisplayObject* displayObject) {
    if (platform::display::DisplayObject* previous = m_dispObj.get()) {
        previous->removeEventListener(KeyboardEvent::KEY_DOWN, {this, &KeyPoll::keyDownListener});
        previous->removeEventListener(KeyboardEvent::KEY_UP, {this, &KeyPoll::keyUpListener});
        previous->removeEventListener(Event::ACTIVATE, {this, &KeyPoll::activateListener});
        previous->removeEventListener(Event::DEACTIVATE, {this, &KeyPoll::deactivateListener});
    }
    m_dispObj = platform::events::WatchedPtr(displayObject);
    if (displayObject != nullptr) {
        displayObject->addEventListener(KeyboardEvent::KEY_DOWN, {this, &KeyPoll::keyDownListener});
        displayObject->addEventListener(KeyboardEvent::KEY_UP, {this, &KeyPoll::keyUpListener});
        displayObject->addEventListener(Event::ACTIVATE, {this, &KeyPoll::activateListener});
        displayObject->addEventListener(Event::DEACTIVATE, {this, &KeyPoll::deactivateListener});
    }
}

// Code 68 gives byte 8 and bit value 16, since 68 = 8 * 8 + 4. When the result is null, bit is
// left unwritten.
std::uint8_t* KeyPoll::stateOf(std::uint32_t keyCode, std::uint8_t& bit) {
    if (keyCode >= keyCount) {
        return nullptr;
    }
    bit = static_cast<std::uint8_t>(1u << (keyCode % 8));
    return &m_states[keyCode >> 3];
}

bool KeyPoll::isDown(std::int32_t keyCode) const {
    // A negative code wraps to a huge unsigned value, so the single upper bound refuses it too and
    // guards the array access.
    const auto code = static_cast<std::uint32_t>(keyCode);
    return code < keyCount && (m_states[code >> 3] & (1u << (code % 8))) != 0;
}

std::vector<std::int32_t> KeyPoll::getKeysDown() const {
    std::vector<std::int32_t> codes;
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        std::uint32_t v = m_states[i];
        while (v != 0) {
            // Isolates the lowest set bit. For byte 8 holding 144, this gives 16, position 4 and
            // code 68; clearing that bit leaves 128, position 7 and code 71.
            const std::uint32_t lowest = v & (0u - v);
            codes.push_back(static_cast<std::int32_t>(8 * i) + mod37BitPosition[lowest % 37]);
            v &= v - 1;
        }
    }
    return codes;
}

void KeyPoll::updateModifiers(const KeyboardEvent& event) {
    m_ctrlPressed = event.ctrlKey;
    m_shiftPressed = event.shiftKey;
    m_altPressed = event.altKey;
}

void KeyPoll::keyDownListener(KeyboardEvent& event) {
    std::uint8_t bit = 0;
    // Auto-repeated key-down events set a bit that is already set, so they do no harm.
    if (std::uint8_t* state = stateOf(event.keyCode, bit)) {
        *state |= bit;
        updateModifiers(event);
    }
}

void KeyPoll::keyUpListener(KeyboardEvent& event) {
    std::uint8_t bit = 0;
    if (std::uint8_t* state = stateOf(event.keyCode, bit)) {
        *state &= static_cast<std::uint8_t>(~bit);
        updateModifiers(event);
    }
}

void KeyPoll::activateListener(Event&) {
    clearStates();
}

// A key let go while the focus is elsewhere sends no key-up here, so its bit would stay set. With
// the bits cleared, active bindings get their onRelease at the next check.
void KeyPoll::deactivateListener(Event&) {
    clearStates();
}

} // namespace quorvent::standard::input::utils
