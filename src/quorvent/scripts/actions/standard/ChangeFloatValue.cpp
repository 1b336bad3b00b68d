/*
 * Supplies the number conversion for ChangeValue; the second constructor name labels the target in
 * node data and missing-input lines.
 */
#include "quorvent/scripts/actions/standard/ChangeFloatValue.h"

namespace quorvent::scripts::actions::standard {

ChangeFloatValue::ChangeFloatValue() : ChangeValue("ChangeFloatValue", "m_floatValue") {}

void ChangeFloatValue::assign(functionFloat::FloatValue& target, const ScriptValue& value) const {
    target.setValue(value.toNumber());
}

} // namespace quorvent::scripts::actions::standard
