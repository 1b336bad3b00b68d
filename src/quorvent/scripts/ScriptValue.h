#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace quorvent::scripts {

class Component;
namespace actions {
class Action;
}

// A value handed to a script object by parameter index: null, a truth value, a number, a text, an action,
// a value function or an array of such values.
class ScriptValue {
public:
    using Array = std::vector<ScriptValue>;

    ScriptValue() = default;
    ScriptValue(std::nullptr_t) {}
    ScriptValue(bool value) : m_value(value) {}
    ScriptValue(double value) : m_value(value) {}
    ScriptValue(std::int32_t value) : m_value(static_cast<double>(value)) {}
    ScriptValue(std::string value) : m_value(std::move(value)) {}
    ScriptValue(const char* value) : m_value(std::string(value)) {}
    ScriptValue(Array value) : m_value(std::move(value)) {}
    template <class T>
    requires std::is_convertible_v<std::shared_ptr<T>, std::shared_ptr<Component>> ScriptValue(
        std::shared_ptr<T> function) {
        if (function) {
            m_value = std::shared_ptr<Component>(std::move(function));
        }
    }
    template <class T>
    requires std::is_convertible_v<std::shared_ptr<T>, std::shared_ptr<actions::Action>> ScriptValue(
        std::shared_ptr<T> action) {
        if (action) {
            m_value = std::shared_ptr<actions::Action>(std::move(action));
        }
    }

    bool isNull() const;
    const bool* asBool() const { return std::get_if<bool>(&m_value); }
    const double* asNumber() const { return std::get_if<double>(&m_value); }
    const std::string* asText() const { return std::get_if<std::string>(&m_value); }
    const Array* asArray() const { return std::get_if<Array>(&m_value); }
    std::shared_ptr<actions::Action> asAction() const;
    std::shared_ptr<Component> asComponent() const;

    // The object as a T: null for a null value (or a null object), a TypeError for anything else that is
    // not a T. What a setParameter uses for the class an index requires.
    template <class T>
    std::shared_ptr<T> objectAs() const {
        if (isNull()) {
            return nullptr;
        }
        if constexpr (std::is_base_of_v<Component, T>) {
            if (auto object = std::dynamic_pointer_cast<T>(asComponent())) {
                return object;
            }
        } else {
            if (auto object = std::dynamic_pointer_cast<T>(asAction())) {
                return object;
            }
        }
        throw std::invalid_argument("TypeError: cannot convert " + toText() + " to the class a parameter requires");
    }

    // The text form: "null", the text itself, "true"/"false", the number's text, "[a,b]" fa value function or an array,
    // and an object's own toString.
    std::string toText() const;

private:
    std::variant<std::monostate, bool, double, std::string, std::shared_ptr<actions::Action>,
                 std::shared_ptr<Component>, Array>
        m_value;
};

} // namespace quorvent::scripts
