#include "quorvent/scripts/ScriptValue.h"

#include "platform/ecma/NumberToString.h"
#include "quorvent/scripts/Component.h"
#include "quorvent/scripts/actions/Action.h"

namespace quorvent::scripts {

bool ScriptValue::isNull() const {
    return std::holds_alternative<std::monostate>(m_value);
}

std::shared_ptr<actions::Action> ScriptValue::asAction() const {
    const auto* action = std::get_if<std::shared_ptr<actions::Action>>(&m_value);
    return action != nullptr ? *action : nullptr;
}

std::shared_ptr<Component> ScriptValue::asComponent() const {
    const auto* function = std::get_if<std::shared_ptr<Component>>(&m_value);
    return function != nullptr ? *function : nullptr;
}

std::string ScriptValue::toText() const {
    struct Text {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool value) const { return value ? "true" : "false"; }
        std::string operator()(double value) const { return platform::ecma::numberToString(value); }
        std::string operator()(const std::string& value) const { return value; }
        std::string operator()(const std::shared_ptr<actions::Action>& action) const { return action->toString(); }
        std::string operator()(const std::shared_ptr<Component>& function) const { return function->toString(); }
        std::string operator()(const Array& array) const {
            std::string text = "[";
            for (std::size_t i = 0; i < array.size(); ++i) {
                text += (i > 0 ? "," : "") + array[i].toText();
            }
            return text + "]";
        }
    };
    return std::visit(Text{}, m_value);
}

} // namespace quorvent::scripts
