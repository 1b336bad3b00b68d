#pragma once

#include "platform/events/Event.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>

namespace platform::events {

// A function that receives events, with an identity so that it can be removed again. A member function
// bound to an object is the same listener however often it is wrapped: `{this, &Self::onResize}`. Any
// other callable gets a fresh identity when wrapped; keep the EventListener (copies share the identity)
// to remove it later.
//
// A member function may take a subclass of Event (`void onKey(KeyboardEvent&)`); it is called only with
// events of that class.
class EventListener {
public:
    EventListener() = default;

    template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, EventListener> && std::invocable<F&, Event&>)
        EventListener(F function)
        : m_function(std::move(function)), m_token(freshToken()) {}

    template <class Object, class Owner, class E>
    requires std::derived_from<Object, Owner> && std::derived_from<std::remove_const_t<E>, Event> EventListener(
        Object* object, void (Owner::*method)(E&))
        : m_object(static_cast<const Owner*>(object)) {
        static_assert(sizeof(method) <= sizeof(m_method), "member function pointer too large");
        std::memcpy(m_method.data(), &method, sizeof(method));
        Owner* owner = object;
        m_function = [owner, method](Event& event) {
            using Wanted = std::remove_const_t<E>;
            if constexpr (std::same_as<Wanted, Event>) {
                (owner->*method)(event);
            } else if (auto* typed = dynamic_cast<Wanted*>(&event)) {
                (owner->*method)(*typed);
            }
        };
    }

    void operator()(Event& event) const { m_function(event); }
    explicit operator bool() const { return static_cast<bool>(m_function); }

    // Same object and member function, or copies of one wrapped callable.
    [[nodiscard]] bool sameAs(const EventListener& other) const {
        return m_object == other.m_object && m_method == other.m_method && m_token == other.m_token;
    }

private:
    static std::uint64_t freshToken();

    std::function<void(Event&)> m_function;
    const void* m_object = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> m_method{};
    std::uint64_t m_token = 0;
};

} // namespace platform::events
