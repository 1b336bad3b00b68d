/*
 * Builds, inspects and converts the value that scripts pass around, held in a variant whose first
 * alternative stands for null. The constructors here turn empty optionals, null pointers and empty
 * functions into that null, so the conversions test isNull rather than the pointers inside. The
 * object accessors answer a null pointer on a kind mismatch, while elements and takeElements
 * throw. toText is the common fallback: toNumber parses it for kinds with no number reading of
 * their own, and the TypeError quotes it.
 */
#include "quorvent/scripts/ScriptValue.h"

#include "platform/ecma/NumberParse.h"
#include "platform/ecma/NumberToString.h"
#include "quorvent/scripts/Component.h"
#include "quorvent/scripts/actions/Action.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace quorvent::scripts {

ScriptValue::ScriptValue(std::optional<std::string> value) {
    if (value) {
        m_value = std::move(*value);
    }
}

ScriptValue::ScriptValue(std::shared_ptr<tools::math::Point> point) {
    if (point) {
        m_value = std::move(point);
    }
}

// The record sits behind a shared const pointer, so copying the value copies a pointer and not the
// map.
ScriptValue::ScriptValue(Record record) : m_value(std::make_shared<const Record>(std::move(record))) {}

ScriptValue::ScriptValue(std::shared_ptr<const Record> record) {
    if (record) {
        m_value = std::move(record);
    }
}

// An empty std::function would throw when called, so it becomes null and isFunction stays false
// for it.
ScriptValue::ScriptValue(Function function) {
    if (function) {
        m_value = std::make_shared<const Function>(std::move(function));
    }
}

bool ScriptValue::isNull() const {
    return std::holds_alternative<std::monostate>(m_value);
}

bool ScriptValue::isFunction() const {
    return std::holds_alternative<std::shared_ptr<const Function>>(m_value);
}

std::shared_ptr<actions::Action> ScriptValue::asAction() const {
    const auto* action = std::get_if<std::shared_ptr<actions::Action>>(&m_value);
    return action != nullptr ? *action : nullptr;
}

std::shared_ptr<Component> ScriptValue::asComponent() const {
    const auto* function = std::get_if<std::shared_ptr<Component>>(&m_value);
    return function != nullptr ? *function : nullptr;
}

std::shared_ptr<tools::math::Point> ScriptValue::asPoint() const {
    const auto* point = std::get_if<std::shared_ptr<tools::math::Point>>(&m_value);
    return point != nullptr ? *point : nullptr;
}

std::shared_ptr<const ScriptValue::Record> ScriptValue::asRecord() const {
    const auto* record = std::get_if<std::shared_ptr<const Record>>(&m_value);
    return record != nullptr ? *record : nullptr;
}

const ScriptValue::Array* ScriptValue::elements() const {
    if (isNull()) {
        return nullptr;
    }
    if (const Array* array = asArray()) {
        return array;
    }
    throw std::invalid_argument("TypeError: " + toText() + " is no array");
}

// elements has already thrown for a non-array and answered null for null, so std::get cannot fail
// here.
std::optional<ScriptValue::Array> ScriptValue::takeElements() {
    if (elements() == nullptr) {
        return std::nullopt;
    }
    return std::move(std::get<Array>(m_value));
}

// The visitor has one overload per variant alternative; a new alternative needs its own here. The
// object overloads dereference without a test because no constructor stores a null pointer.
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
                // Nested arrays recurse and texts stay unquoted: 1 followed by an array of null
                // and x gives "[1,[null,x]]".
                text += (i > 0 ? "," : "") + array[i].toText();
            }
            return text + "]";
        }
        std::string operator()(const std::shared_ptr<tools::math::Point>& point) const { return point->toString(); }
        std::string operator()(const enums::EnumMember& member) const { return member.tag(); }
        std::string operator()(const std::shared_ptr<const Record>& record) const {
            if (record->empty()) {
                return "{}";
            }
            std::string text = "{";
            for (const auto& [name, value] : *record) {
                // A size above 1 means an entry already follows the brace, so a comma is due. With
                // a = 1 and b = true the result is "{ a : 1, b : true }", in name order because
                // the map is sorted.
                text += (text.size() > 1 ? ", " : " ") + name + " : " + value.toText();
            }
            return text + " }";
        }
        std::string operator()(const std::shared_ptr<const Function>&) const { return "<function>"; }
    };
    return std::visit(Text{}, m_value);
}

std::optional<std::string> ScriptValue::toNullableText() const {
    return isNull() ? std::nullopt : std::optional<std::string>(toText());
}

double ScriptValue::toNumber() const {
    if (isNull()) {
        return 0;
    }
    if (const double* number = asNumber()) {
        return *number;
    }
    if (const bool* truth = asBool()) {
        return *truth ? 1 : 0;
    }
    if (const std::string* text = asText()) {
        return platform::ecma::stringToNumber(*text);
    }
    // Arrays, records and objects are read through their text: an array holding 5 becomes "[5]",
    // which is no number, so the result is NaN.
    return platform::ecma::stringToNumber(toText());
}

bool ScriptValue::toTruth() const {
    if (isNull()) {
        return false;
    }
    if (const bool* truth = asBool()) {
        return *truth;
    }
    if (const double* number = asNumber()) {
        // NaN compares unequal to 0, so without the isnan test it would count as true.
        return *number != 0 && !std::isnan(*number);
    }
    if (const std::string* text = asText()) {
        // Only the length counts: the texts "0" and "false" are both true.
        return !text->empty();
    }
    return true;
}

} // namespace quorvent::scripts
