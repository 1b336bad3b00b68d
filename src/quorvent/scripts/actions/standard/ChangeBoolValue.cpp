/*
 * Supplies the truth conversion for ChangeValue, whose executeSpecific calls assign only when both
 * target and source are set.
 */
#include "quorvent/scripts/actions/standard/ChangeBoolValue.h"

namespace quorvent::scripts::actions::standard {

ChangeBoolValue::ChangeBoolValue() : ChangeValue("ChangeBoolValue", "m_boolValue") {}

void ChangeBoolValue::assign(functionBool::BoolValue& target, const ScriptValue& value) const {
    target.setValue(value.toTruth());
}

} // namespace quorvent::scripts::actions::standard
