#pragma once

#include "quorvent/scripts/functionString/StringFunction.h"

#include <cstdint>
#include <memory>

namespace quorvent::scripts::functionString::functions {

// The text (index 0) with every occurrence of the search text (index 1), from the left and without
// overlaps, replaced by the replacement (index 2). An empty search puts the replacement between every two
// characters. A null text gives null; a null search or replacement leaves the text as it is.
class StringSearchAndReplace : public StringFunction {
public:
    void setParameter(std::int32_t index, const ScriptValue& value) override;

protected:
    ScriptValue specificGetValue() const override;
    void addNodeData(NodeData& data) const override;

    std::shared_ptr<StringFunction> m_text;
    std::shared_ptr<StringFunction> m_search;
    std::shared_ptr<StringFunction> m_replace;
};

} // namespace quorvent::scripts::functionString::functions
