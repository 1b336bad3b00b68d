/*
 * Holds what a signal needs to call one listener: the callable, its once flag, its priority and
 * the values that override dispatched ones. A dispatch enters through execute, which checks
 * enabled, unregisters a once slot and then calls the listener with arguments picked position by
 * position.
 */
#pragma once

#include "quorvent/signals/Fwd.h"
#include "quorvent/signals/Listener.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

namespace quorvent::signals {

// One registration on a signal. A set parameter replaces the dispatched value in its position.
template <class... Args>
class Slot {
public:
    Slot(Signal<Args...>* signal, Listener<Args...> listener, bool once, std::int32_t priority)
        : m_signal(signal), m_listener(std::move(listener)), m_once(once), m_priority(priority) {}

    const Listener<Args...>& listener() const { return m_listener; }
    // Searches compare the key held here, so the slot is from now on found and removed under the
    // new listener's key.
    const Listener<Args...>& set_listener(Listener<Args...> listener) {
        m_listener = std::move(listener);
        return m_listener;
    }

    bool once() const { return m_once; }
    std::int32_t priority() const { return m_priority; }
    bool enabled = true;

    template <std::size_t I, class V>
    void setParam(V&& value) {
        std::get<I>(m_params) = std::forward<V>(value);
    }

    // The signal must outlive every slot that is still used.
    void remove() { m_signal->remove(m_listener); }

    void execute(const Args&... args) {
        if (!enabled) {
            return;
        }
        // Removed before the call, so a dispatch made by the listener itself does not run it
        // again. A disabled once slot has already returned above and stays registered.
        if (m_once) {
            remove();
        }
        call(std::index_sequence_for<Args...>{}, args...);
    }

private:
    template <std::size_t... I>
    void call(std::index_sequence<I...>, const Args&... args) {
        m_listener(pick<I>(args)...);
    }

    template <std::size_t I, class V>
    const V& pick(const V& dispatched) const {
        const auto& param = std::get<I>(m_params);
        return param ? *param : dispatched;
    }

    Signal<Args...>* m_signal;
    Listener<Args...> m_listener;
    bool m_once;
    std::int32_t m_priority;
    // An empty entry lets the dispatched value through.
    std::tuple<std::optional<Args>...> m_params;
};

template <class... Args>
using SlotPtr = std::shared_ptr<Slot<Args...>>;

} // namespace quorvent::signals
