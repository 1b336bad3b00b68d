/*
 * Supplies the integer conversion for ChangeValue: the number is read first, then wrapped, so
 * 4294967297 becomes 1 and 2.9 becomes 2.
 */
#include "quorvent/scripts/actions/standard/ChangeIntValue.h"

#include "platform/ecma/IntConversion.h"

namespace quorvent::scripts::actions::standard {

ChangeIntValue::ChangeIntValue() : ChangeValue("ChangeIntValue", "m_intValue") {}

void ChangeIntValue::assign(functionInt::IntValue& target, const ScriptValue& value) const {
    target.setValue(platform::ecma::toInt32(value.toNumber()));
}

} // namespace quorvent::scripts::actions::standard
