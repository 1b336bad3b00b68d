/*
 * Supplies the point conversion for ChangeValue, and checks that the source really gave a point
 * before it touches the target.
 */
#include "quorvent/scripts/actions/standard/ChangePointValue.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

namespace quorvent::scripts::actions::standard {

ChangePointValue::ChangePointValue() : ChangeValue("ChangePointValue", "m_pointValue") {}

void ChangePointValue::assign(functionPoint::PointValue& target, const ScriptValue& value) const {
    const auto point = value.asPoint();
    // The target keeps its old point in this case, and the action still completes, since
    // ChangeValue dispatches after assign returns.
    if (!point) {
        monitoring::Monitoring::log(
            monitoring::Criticality::error,
            platform::ecma::formatText("Script action {} got no point but {}, so it changes nothing",
                                       platform::ecma::inQuotes(getLogName()),
                                       platform::ecma::inQuotes(value.toText())),
            "script", "", "");
        return;
    }
    target.setValue(*point);
}

} // namespace quorvent::scripts::actions::standard
