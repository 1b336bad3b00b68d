#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace quorvent::signals {

// Identity of a listener: the same member function bound to the same object compares equal; every
// other callable gets a fresh token when it is wrapped, so separately made closures never do.
class ListenerKey {
public:
    ListenerKey() = default;

    static ListenerKey fresh();

    template <class Object, class Method>
    static ListenerKey of(const Object* object, Method method) {
        static_assert(sizeof(Method) <= sizeof(MethodBytes), "member function pointer too large");
        ListenerKey key;
        key.m_object = object;
        std::memcpy(key.m_method.data(), &method, sizeof(Method));
        return key;
    }

    bool valid() const { return m_object != nullptr || m_token != 0; }
    friend bool operator==(const ListenerKey&, const ListenerKey&) = default;

private:
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;

    const void* m_object = nullptr;
    MethodBytes m_method{};
    std::uint64_t m_token = 0;
};

} // namespace quorvent::signals
