#pragma once

#include "quorvent/tools/container/ErasedPointer.h"
#include "quorvent/tools/container/ValueType.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace quorvent::tools::container {

// Ties each value of an enumeration E to the type of data that belongs to it, and checks values
// against it. A value is any C++ value: numbers and Booleans by their type, null pointers and
// nullptr as none, other pointers (raw or smart) by the object they point to, anything else as an
// object of its own type.
template <class E>
class EnumTypeMapping {
public:
    // Adding e again replaces its type.
    void add(E e, ValueType type) { m_types.insert_or_assign(e, std::move(type)); }

    // Without a registered type, only none fits.
    template <class V>
    bool check(E e, const V& value) const {
        auto found = m_types.find(e);
        if (found == m_types.end()) {
            return isVoid(value);
        }
        switch (found->second.kind()) {
            case ValueType::Kind::Int:
                return isInt(value);
            case ValueType::Kind::Float:
                return isFloat(value);
            case ValueType::Kind::Bool:
                return isBool(value);
            case ValueType::Kind::Class:
                return isClass(found->second, value);
        }
        return false;
    }

    std::optional<ValueType> getType(E e) const {
        auto found = m_types.find(e);
        return found == m_types.end() ? std::nullopt : std::optional<ValueType>(found->second);
    }

    // "Void" when nothing is registered for e.
    std::string getTypeString(E e) const {
        auto found = m_types.find(e);
        return found == m_types.end() ? std::string("Void") : found->second.name();
    }

    // A number without fractional part inside the 32-bit signed range.
    template <class V>
    static bool isInt(const V& value) {
        if constexpr (!isNumber<V>) {
            return false;
        } else if constexpr (std::is_integral_v<V>) {
            return std::in_range<std::int32_t>(value);
        } else {
            return std::trunc(value) == value && value >= INT32_MIN && value <= INT32_MAX;
        }
    }

    template <class V>
    static bool isFloat(const V&) {
        return isNumber<V>;
    }

    template <class V>
    static bool isBool(const V&) {
        return std::is_same_v<V, bool>;
    }

    template <class V>
    static bool isVoid(const V& value) {
        if constexpr (std::is_null_pointer_v<V>) {
            return true;
        } else if constexpr (isPointer<V>) {
            return value == nullptr;
        } else {
            return false;
        }
    }

    // Whether the value is an instance of the class type; none passes only for the universal class.
    template <class V>
    static bool isClass(const ValueType& type, const V& value) {
        if (type.isUniversal()) {
            return true;
        }
        if constexpr (std::is_null_pointer_v<V>) {
            return false;
        } else if constexpr (isPointer<V>) {
            return value != nullptr && type.hasInstance(ErasedPointer(std::addressof(*value)));
        } else {
            return type.hasInstance(ErasedPointer(std::addressof(value)));
        }
    }

private:
    template <class V>
    static constexpr bool isNumber = std::is_arithmetic_v<V> && !std::is_same_v<V, bool>;
    template <class V>
    static constexpr bool isPointer = std::is_pointer_v<V> || requires(const V& pointer) {
        pointer.get();
        *pointer;
        pointer == nullptr;
    };

    std::map<E, ValueType> m_types;
};

} // namespace quorvent::tools::container
