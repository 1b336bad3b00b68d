#pragma once

#include "quorvent/signals/Slot.h"

#include <memory>
#include <utility>

namespace quorvent::signals {

// One registration on a signal, of any signal type, removed when the connection goes (or is disconnected
// or replaced): `m_added = ScopedConnection(inventory.added.add(this, &Screen::onAdded));`. It keeps no
// share of the slot, so a signal that goes first takes its slots with it and the connection then removes
// nothing. Keep no other share of the slot. It removes only its own registration: a once listener that
// has fired, or a registration of the same listener made again since, is left alone.
class ScopedConnection {
public:
    ScopedConnection() = default;
    template <class... Args>
    explicit ScopedConnection(const SlotPtr<Args...>& slot) : m_slot(slot), m_remove(&removeSlot<Args...>) {}
    ~ScopedConnection() { disconnect(); }

    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ScopedConnection(ScopedConnection&& other) noexcept
        : m_slot(std::exchange(other.m_slot, {})), m_remove(std::exchange(other.m_remove, nullptr)) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            disconnect();
            m_slot = std::exchange(other.m_slot, {});
            m_remove = std::exchange(other.m_remove, nullptr);
        }
        return *this;
    }

    // Whether its registration is still on the signal.
    [[nodiscard]] bool connected() const {
        const auto slot = m_slot.lock();
        return slot != nullptr && m_remove(slot.get(), false);
    }

    void disconnect() {
        if (const auto slot = m_slot.lock()) {
            m_remove(slot.get(), true);
        }
        m_slot.reset();
        m_remove = nullptr;
    }

private:
    // Whether the slot is registered on its signal; removes it too when asked.
    template <class... Args>
    static bool removeSlot(void* slot, bool remove) {
        return static_cast<Slot<Args...>*>(slot)->detach(remove);
    }

    std::weak_ptr<void> m_slot;
    bool (*m_remove)(void* slot, bool remove) = nullptr;
};

} // namespace quorvent::signals
