/*
 * Pairs a callable with the key that signals compare, since two std::function objects cannot be
 * compared.
 */
#pragma once

#include "quorvent/signals/ListenerKey.h"

#include <concepts>
#include <functional>
#include <utility>

namespace quorvent::signals {

// A callable with an identity. Copies share the identity, so a kept copy can be removed later.
template <class... Args>
class Listener {
public:
    Listener() = default;

    // Listener itself is excluded so that copying one keeps its key instead of wrapping it under a
    // fresh one.
    template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, Listener> && std::invocable<F&, const Args&...>) Listener(F function)
        : m_function(std::move(function)), m_key(ListenerKey::fresh()) {}

    // The object is held as a bare pointer and must outlive the calls. The same pair given again
    // makes an equal key, enough to remove the listener.
    template <class Object, class Method>
    requires std::is_member_function_pointer_v<Method> Listener(Object* object, Method method)
        : m_function([object, method](const Args&... args) { (object->*method)(args...); }),
          m_key(ListenerKey::of(object, method)) {}

    void operator()(const Args&... args) const { m_function(args...); }
    explicit operator bool() const { return static_cast<bool>(m_function); }
    const ListenerKey& key() const { return m_key; }

private:
    std::function<void(const Args&...)> m_function;
    ListenerKey m_key;
};

} // namespace quorvent::signals
