/*
 * Holds an enumeration value that is set either from a tag checked against the type or directly,
 * and gives it back unchanged.
 */
#include "quorvent/scripts/enums/EnumVal.h"

#include <utility>

namespace quorvent::scripts::enums {

EnumVal::EnumVal(std::shared_ptr<const EnumType> type) : m_type(std::move(type)) {}

void EnumVal::setParameter(std::int32_t index, const ScriptValue& value) {
    const std::string* tag = index == 0 ? value.asText() : nullptr;
    // A wrong index, a value that is not text, a missing type and an unknown tag all end as an
    // empty member.
    const auto member = tag != nullptr && m_type ? m_type->byTag(*tag) : std::nullopt;
    if (!member) {
        parametersError(index, value);
        return;
    }
    m_value = *member;
}

void EnumVal::setValue(const ScriptValue& value) {
    m_value = value;
}

ScriptValue EnumVal::specificGetValue() const {
    return m_value;
}

void EnumVal::addNodeData(NodeData& data) const {
    EnumFunction::addNodeData(data);
    putField(data, "m_value", m_value);
    if (m_type) {
        putField(data, "m_type", m_type->name());
    }
}

} // namespace quorvent::scripts::enums
