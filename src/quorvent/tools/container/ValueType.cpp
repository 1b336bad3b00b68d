/*
 * Builds the value types that need no class of their own and decides whether an object fits a
 * type.
 */
#include "quorvent/tools/container/ValueType.h"

#include <utility>

namespace quorvent::tools::container {

ValueType::ValueType(Kind kind, std::string name, InstanceTest instanceTest)
    : m_kind(kind), m_name(std::move(name)), m_instanceTest(instanceTest) {}

ValueType ValueType::wholeNumber() {
    return ValueType(Kind::Int, "Int", nullptr);
}

ValueType ValueType::number() {
    return ValueType(Kind::Float, "Float", nullptr);
}

ValueType ValueType::boolean() {
    return ValueType(Kind::Bool, "Bool", nullptr);
}

ValueType ValueType::anything() {
    return ValueType(Kind::Class, "Object", nullptr);
}

bool ValueType::hasInstance(const ErasedPointer& object) const {
    // The number and Boolean types carry a null test too; without this check they would accept
    // every object, as anything() does.
    if (m_kind != Kind::Class) {
        return false;
    }
    return m_instanceTest == nullptr || m_instanceTest(object);
}

} // namespace quorvent::tools::container
