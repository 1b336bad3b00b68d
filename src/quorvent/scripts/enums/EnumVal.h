#pragma once

#include "quorvent/scripts/enums/EnumFunction.h"
#include "quorvent/scripts/enums/EnumType.h"

#include <cstdint>
#include <memory>

namespace quorvent::scripts::enums {

// An enumeration variable of one type, null until set.
class EnumVal : public EnumFunction {
public:
    // A value without a type takes no tag.
    explicit EnumVal(std::shared_ptr<const EnumType> type);

    // Index 0: the tag of one of the type's members (exact text); another text is a parameter error and
    // keeps the value.
    void setParameter(std::int32_t index, const ScriptValue& value) override;
    // Takes any value, unchecked.
    virtual void setValue(const ScriptValue& value);
    const std::shared_ptr<const EnumType>& type() const { return m_type; }

protected:
    ScriptValue specificGetValue() const override;
    void addNodeData(NodeData& data) const override;

    ScriptValue m_value;
    std::shared_ptr<const EnumType> m_type;
};

} // namespace quorvent::scripts::enums
