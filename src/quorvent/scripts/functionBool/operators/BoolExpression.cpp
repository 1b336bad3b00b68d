/*
 * Evaluates a prefix expression by walking it from right to left with an operand stack. Operands
 * are pushed unread; a word pops what it needs and pushes its result as a BoolValue, so results
 * and original operands are handled alike. What is on top at the end is the answer, and a failure
 * is logged and gives false.
 */
#include "quorvent/scripts/functionBool/operators/BoolExpression.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/scripts/functionBool/BoolValue.h"
#include "quorvent/scripts/functionString/StringFunction.h"

#include <algorithm>
#include <string>

namespace quorvent::scripts::functionBool::operators {

namespace {

// Changes ASCII letters alone, independent of the locale.
std::string lowerCased(std::string text) {
    std::ranges::transform(text, text.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return text;
}

} // namespace

void BoolExpression::setParameter(std::int32_t index, const ScriptValue& value) {
    if (index != 0) {
        parametersError(index, value);
        return;
    }
    m_expression = value.objectsAs<Component>();
}

ScriptValue BoolExpression::specificGetValue() const {
    if (!m_expression) {
        missingInput("m_expression");
        return neutral();
    }
    // An earlier evaluation may have left operands behind, after a failure or because it had more
    // operands than its words used.
    m_pile.clear();
    // For [and, or, X, Y, Z] the walk pushes Z, Y, X; "or" pops X then Y and pushes its result,
    // and "and" pops that result then Z.
    for (auto element = m_expression->rbegin(); element != m_expression->rend(); ++element) {
        const auto* word = dynamic_cast<const functionString::StringFunction*>(element->get());
        if (word == nullptr) {
            m_pile.push_back(*element);
            continue;
        }
        const auto text = functionString::StringFunction::operandOf(word->getValue());
        if (!text) {
            fail("a word is null");
            return neutral();
        }
        if (!apply(lowerCased(*text))) {
            return neutral();
        }
    }
    const auto truth = truthOf(pop(), "the expression");
    return truth ? ScriptValue(*truth) : neutral();
}

bool BoolExpression::apply(const std::string& word) const {
    if (word != "not" && word != "and" && word != "or") {
        return true;
    }
    // Going right to left puts the first operand on top, so it is popped first. The second is
    // popped even if it stays unread, or it would be taken by a later word.
    const auto a = pop();
    const auto b = word == "not" ? std::nullopt : pop();
    const std::string reader = "the word " + word;
    const auto truthA = truthOf(a, reader);
    if (!truthA) {
        return false;
    }
    if (word == "not") {
        push(!*truthA);
        return true;
    }
    // The first operand decides "and" when false and "or" when true; the second is not read then.
    if (*truthA == (word == "or")) {
        push(*truthA);
        return true;
    }
    // A missing or unsuitable second operand is reported here, thus not when the first one
    // decides.
    const auto truthB = truthOf(b, reader);
    if (truthB) {
        push(*truthB);
    }
    return truthB.has_value();
}

std::optional<bool> BoolExpression::truthOf(const std::optional<Operand>& operand, std::string_view reader) const {
    if (!operand) {
        fail(platform::ecma::formatText("{} lacks an operand", reader));
        return std::nullopt;
    }
    if (dynamic_cast<const BoolFunction*>(operand->get()) == nullptr) {
        fail(platform::ecma::formatText("an operand of {} is no truth function", reader));
        return std::nullopt;
    }
    return operandOf((*operand)->getValue());
}

std::optional<BoolExpression::Operand> BoolExpression::pop() const {
    if (m_pile.empty()) {
        return std::nullopt;
    }
    Operand top = std::move(m_pile.back());
    m_pile.pop_back();
    return top;
}

void BoolExpression::push(bool truth) const {
    auto result = std::make_shared<BoolValue>();
    result->setValue(truth);
    m_pile.push_back(std::move(result));
}

void BoolExpression::fail(const std::string& reason) const {
    monitoring::Monitoring::log(monitoring::Criticality::error,
                                platform::ecma::formatText("Script value {} cannot be read: {}, so it gives false",
                                                           platform::ecma::inQuotes(getLogName()), reason),
                                "script", "", "");
}

void BoolExpression::addNodeData(NodeData& data) const {
    BoolFunction::addNodeData(data);
    if (!m_pile.empty()) {
        putField(data, "m_pile", ScriptValue::Array(m_pile.begin(), m_pile.end()));
    }
    if (m_expression) {
        putField(data, "m_expression", ScriptValue::Array(m_expression->begin(), m_expression->end()));
    }
}

} // namespace quorvent::scripts::functionBool::operators
