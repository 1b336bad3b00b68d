#pragma once

#include "quorvent/tools/container/ClassKey.h"
#include "quorvent/tools/container/ErasedPointer.h"

#include <string>

namespace quorvent::tools::container {

// The type of data tied to an enumeration value: a whole number, a number, a Boolean, or a class.
// A class type answers whether an object is one of its instances (subclasses count); the universal
// class, "Object", takes every value, none included.
class ValueType {
public:
    enum class Kind { Int, Float, Bool, Class };

    static ValueType wholeNumber();
    static ValueType number();
    static ValueType boolean();
    static ValueType anything();
    template <class T>
    static ValueType ofClass() {
        return ValueType(Kind::Class, classKey<T>().name(), &isA<T>);
    }

    Kind kind() const { return m_kind; }
    // "Int", "Float", "Bool", or the class's dotted name.
    const std::string& name() const { return m_name; }
    bool isUniversal() const { return m_kind == Kind::Class && m_instanceTest == nullptr; }
    // For a class type: whether the (non-null) object is an instance of it.
    bool hasInstance(const ErasedPointer& object) const;

private:
    using InstanceTest = bool (*)(const ErasedPointer&);

    ValueType(Kind kind, std::string name, InstanceTest instanceTest);
    template <class T>
    static bool isA(const ErasedPointer& object) {
        return object.is<const T>();
    }

    Kind m_kind;
    std::string m_name;
    InstanceTest m_instanceTest;
};

} // namespace quorvent::tools::container
