/*
 * Completes inside its own execute call, and reports any parameter it is given as an error.
 */
#include "quorvent/scripts/actions/standard/Empty.h"

namespace quorvent::scripts::actions::standard {

Empty::Empty() : Action("Empty") {}

void Empty::setParameter(std::int32_t index, const ScriptValue& value) {
    parametersError(index, value);
}

void Empty::executeSpecific() {
    completed.dispatch();
}

} // namespace quorvent::scripts::actions::standard
