#pragma once

#include "quorvent/scripts/actions/Action.h"

#include <cstdint>
#include <optional>

namespace quorvent::scripts::actions::standard {

// Logs "trace script : " and the texts of an array of values (index 0) without separator, at verbose
// level, and completes at once. A value function adds the text form of its value, anything else its own
// text form ("null" for null).
class Trace : public Action {
public:
    Trace();

    void setParameter(std::int32_t index, const ScriptValue& value) override;
    void takeParameter(std::int32_t index, ScriptValue value) override;

protected:
    void executeSpecific() override;
    void addNodeData(NodeData& data) const override;

    std::optional<ScriptValue::Array> m_args;
};

} // namespace quorvent::scripts::actions::standard
