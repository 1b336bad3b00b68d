#pragma once

#include "quorvent/scripts/functionBool/BoolFunction.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::scripts::functionBool::operators {

// A logical expression in prefix order (index 0: an array of value functions). Text functions are the
// words "not", "and" and "or" in any letter case; other words are skipped; anything else is an operand,
// which must be a truth function when it is read. So [and, X, Y] is X and Y, [and, or, X, Y, Z] is
// (X or Y) and Z. "and" and "or" read their second operand only when the first does not decide.
class BoolExpression : public BoolFunction {
public:
    void setParameter(std::int32_t index, const ScriptValue& value) override;

protected:
    ScriptValue specificGetValue() const override;
    void addNodeData(NodeData& data) const override;

private:
    using Operand = std::shared_ptr<Component>;

    // Applies a word to the operand stack; false after an error line when it cannot.
    bool apply(const std::string& word) const;
    // The operand's truth; none, after an error line, when there is no operand or it is no truth function.
    std::optional<bool> truthOf(const std::optional<Operand>& operand, std::string_view reader) const;
    std::optional<Operand> pop() const;
    void push(bool truth) const;
    // Logs why the expression gives false.
    void fail(const std::string& reason) const;

    // The operands of the evaluation under way, top last.
    mutable std::vector<Operand> m_pile;
    std::optional<std::vector<Operand>> m_expression;
};

} // namespace quorvent::scripts::functionBool::operators
