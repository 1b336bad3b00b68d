#pragma once

#include "quorvent/signals/Listener.h"
#include "quorvent/signals/Signal.h"
#include "quorvent/signals/Slot.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace quorvent::signals {

// One registration on a signal, of any signal type, removed when the connection goes (or is disconnected
// or replaced): `m_added = ScopedConnection(inventory.added, {this, &Screen::onAdded});`. It keeps no share
// of the slot, so a signal that goes first takes its slots with it and the connection then removes
// nothing. It removes only its own registration: once the listener was removed by someone else, a
// registration of the same listener made again since is left alone.
class ScopedConnection {
public:
    ScopedConnection() = default;
    template <class... Args>
    ScopedConnection(Signal<Args...>& signal, std::type_identity_t<Listener<Args...>> listener)
        : m_signal(&signal), m_slot(signal.add(std::move(listener))), m_registered(&registered<Args...>) {}
    ~ScopedConnection() { disconnect(); }

    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ScopedConnection(ScopedConnection&& other) noexcept
        : m_signal(std::exchange(other.m_signal, nullptr)),
          m_slot(std::exchange(other.m_slot, {})),
          m_registered(std::exchange(other.m_registered, nullptr)) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            disconnect();
            m_signal = std::exchange(other.m_signal, nullptr);
            m_slot = std::exchange(other.m_slot, {});
            m_registered = std::exchange(other.m_registered, nullptr);
        }
        return *this;
    }

    // Whether its registration is still on the signal.
    [[nodiscard]] bool connected() const {
        const auto slot = m_slot.lock();
        return slot != nullptr && m_registered(m_signal, slot.get(), false);
    }

    void disconnect() {
        // A slot still alive is still held by its signal's list (or by a dispatch of it): the signal is there.
        if (const auto slot = m_slot.lock()) {
            m_registered(m_signal, slot.get(), true);
        }
        m_signal = nullptr;
        m_slot.reset();
        m_registered = nullptr;
    }

private:
    // Whether this very slot (not another registration of its listener) is on the signal; removes it too
    // when asked.
    template <class... Args>
    static bool registered(void* signal, void* slot, bool remove) {
        auto& typed = *static_cast<Signal<Args...>*>(signal);
        const auto* own = static_cast<Slot<Args...>*>(slot);
        const bool found = typed.slots()->find(own->listener()).get() == own;
        if (found && remove) {
            typed.remove(own->listener());
        }
        return found;
    }

    void* m_signal = nullptr;
    std::weak_ptr<void> m_slot;
    bool (*m_registered)(void* signal, void* slot, bool remove) = nullptr;
};

} // namespace quorvent::signals
