#pragma once

#include <memory>

namespace platform::events {

// A pointer to an object that may be destroyed before whoever holds the pointer: get() gives null from the
// moment the object is gone. T is an EventDispatcher or any class with the same presence(), a token that
// expires with the object. The holder does not keep the object alive.
template <class T>
class WatchedPtr {
public:
    WatchedPtr() = default;
    // Null watches nothing.
    explicit WatchedPtr(T* object) : m_object(object) {
        if (object != nullptr) {
            m_presence = object->presence();
        }
    }

    // The object while it exists; null once destroyed, or when none was given.
    [[nodiscard]] T* get() const { return m_presence.expired() ? nullptr : m_object; }

private:
    T* m_object = nullptr;
    std::weak_ptr<const void> m_presence;
};

} // namespace platform::events
