/*
 * Supplies the text conversion for ChangeValue, with the nullable reading so that a null source
 * does not turn into text.
 */
#include "quorvent/scripts/actions/standard/ChangeStringValue.h"

namespace quorvent::scripts::actions::standard {

ChangeStringValue::ChangeStringValue() : ChangeValue("ChangeStringValue", "m_stringValue") {}

void ChangeStringValue::assign(functionString::StringValue& target, const ScriptValue& value) const {
    target.setValue(value.toNullableText());
}

} // namespace quorvent::scripts::actions::standard
