#pragma once

#include "quorvent/scripts/Fwd.h"
#include "quorvent/scripts/actions/Fwd.h"
#include "quorvent/scripts/enums/EnumMember.h"
#include "quorvent/tools/math/Point.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace quorvent::scripts {

// A value handed to or answered by a script object: null, a truth value, a number, a text, an action, a
// value function, an array of values, a point, an enumeration member, a record (named values) or a
// function. Points are shared: whoever holds one sees later changes made through its owner.
class ScriptValue {
public:
    using Array = std::vector<ScriptValue>;
    using Record = std::map<std::string, ScriptValue, std::less<>>;
    using Function = std::function<ScriptValue(const Array& arguments)>;

    ScriptValue() = default;
    ScriptValue(std::nullptr_t) {}
    ScriptValue(bool value) : m_value(value) {}
    ScriptValue(double value) : m_value(value) {}
    ScriptValue(std::int32_t value) : m_value(static_cast<double>(value)) {}
    ScriptValue(std::string value) : m_value(std::move(value)) {}
    // A text, or null for none.
    ScriptValue(std::optional<std::string> value);
    ScriptValue(const char* value) : m_value(std::string(value)) {}
    ScriptValue(Array value) : m_value(std::move(value)) {}
    ScriptValue(std::shared_ptr<tools::math::Point> point);
    ScriptValue(enums::EnumMember member) : m_value(std::move(member)) {}
    ScriptValue(Record record);
    ScriptValue(std::shared_ptr<const Record> record);
    ScriptValue(Function function);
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
    const enums::EnumMember* asEnum() const { return std::get_if<enums::EnumMember>(&m_value); }
    bool isFunction() const;
    std::shared_ptr<actions::Action> asAction() const;
    std::shared_ptr<Component> asComponent() const;
    // The same without taking a share: for a caller done with the object while this value still holds it.
    actions::Action* actionObject() const {
        const auto* action = std::get_if<std::shared_ptr<actions::Action>>(&m_value);
        return action != nullptr ? action->get() : nullptr;
    }
    Component* componentObject() const {
        const auto* function = std::get_if<std::shared_ptr<Component>>(&m_value);
        return function != nullptr ? function->get() : nullptr;
    }
    std::shared_ptr<tools::math::Point> asPoint() const;
    std::shared_ptr<const Record> asRecord() const;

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

    // The elements of an array: none for null, a TypeError for a value that is no array.
    const Array* elements() const;
    // The same, taken out of the value, which keeps an empty array.
    std::optional<Array> takeElements();
    // The elements of an array as T objects: none for null, a TypeError for a value that is no array or
    // holds an element that is no T (a null element stays null).
    template <class T>
    std::optional<std::vector<std::shared_ptr<T>>> objectsAs() const {
        const Array* array = elements();
        if (array == nullptr) {
            return std::nullopt;
        }
        std::vector<std::shared_ptr<T>> objects;
        objects.reserve(array->size());
        for (const ScriptValue& element : *array) {
            objects.push_back(element.objectAs<T>());
        }
        return objects;
    }

    // The text form: "null", the text itself, "true"/"false", the number's text, "[a,b]" for an array,
    // "{ name : value, ... }" for a record, "<function>", a member's tag, and an object's own toString.
    std::string toText() const;
    // The text form, but none for null.
    std::optional<std::string> toNullableText() const;
    // The strict number reading: a number is itself, true 1, false and null 0, a text read whole (white
    // space around it ignored, the empty text 0, NaN unless it is one number), anything else its text form.
    double toNumber() const;
    // False for false, null, 0, NaN and the empty text; true for everything else.
    bool toTruth() const;

private:
    std::variant<std::monostate, bool, double, std::string, std::shared_ptr<actions::Action>,
                 std::shared_ptr<Component>, Array, std::shared_ptr<tools::math::Point>, enums::EnumMember,
                 std::shared_ptr<const Record>, std::shared_ptr<const Function>>
        m_value;
};

} // namespace quorvent::scripts
