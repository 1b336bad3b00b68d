#pragma once

namespace quorvent::tools::container {

// A pointer whose static type was set aside and that can still be tested against, and converted to,
// any public unambiguous base class, with the address adjusted as multiple inheritance needs. The
// exception handler's matching of a thrown pointer is the one run-time derived-to-base conversion
// standard C++ offers without a common root class, so that is what does the work. Not for hot paths.
class ErasedPointer {
public:
    template <class T>
    explicit ErasedPointer(T* pointer) : m_address(pointer), m_throw(&throwAs<T>) {}

    template <class Base>
    bool is() const {
        try {
            m_throw(m_address);
        } catch (Base*) {
            return true;
        } catch (...) {
        }
        return false;
    }

    // Null when the object is not a Base (or the pointer is null).
    template <class Base>
    Base* as() const {
        try {
            m_throw(m_address);
        } catch (Base* base) {
            return base;
        } catch (...) {
        }
        return nullptr;
    }

private:
    template <class T>
    [[noreturn]] static void throwAs(const void* address) {
        throw static_cast<T*>(const_cast<void*>(address));
    }

    const void* m_address;
    void (*m_throw)(const void*);
};

} // namespace quorvent::tools::container
