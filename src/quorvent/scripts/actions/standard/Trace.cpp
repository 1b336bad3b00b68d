/*
 * Joins the texts of its arguments into one log line per run. Value functions are read only on
 * execution, so each run logs the values they have at that moment.
 */
#include "quorvent/scripts/actions/standard/Trace.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/scripts/Component.h"

#include <string>

namespace quorvent::scripts::actions::standard {

Trace::Trace() : Action("Trace") {}

// The value is const here, so passing it on makes the copy whose elements takeParameter takes.
void Trace::setParameter(std::int32_t index, const ScriptValue& value) {
    takeParameter(index, value);
}

void Trace::takeParameter(std::int32_t index, ScriptValue value) {
    if (index != 0) {
        parametersError(index, value);
        return;
    }
    m_args = value.takeElements();
}

void Trace::executeSpecific() {
    if (hasInput(m_args, "m_args")) {
        std::string text;
        for (const ScriptValue& arg : *m_args) {
            // For the text "a" and a function whose value is the text "b", the result is ab.
            const auto function = arg.asComponent();
            text += function ? function->getValue().toText() : arg.toText();
        }
        monitoring::Monitoring::log(monitoring::Criticality::verbose,
                                    platform::ecma::formatText("trace script : {}", text), "script", "", "");
    }
    completed.dispatch();
}

void Trace::addNodeData(NodeData& data) const {
    Action::addNodeData(data);
    // The field is left out until an array has been given.
    if (m_args) {
        putField(data, "m_args", *m_args);
    }
}

} // namespace quorvent::scripts::actions::standard
