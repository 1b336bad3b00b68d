/*
 * Keeps the mixed value given as parameter 0 and asks it, at each reading, whether it holds a
 * list, so later changes to that value are seen.
 */
#include "game/scenarioScript/mixed/IsAListOfPOI.h"

#include "game/scenarioScript/mixed/ListOrGameValue.h"

namespace scenarioScript::mixed {

void IsAListOfPOI::setParameter(std::int32_t index, const quorvent::scripts::ScriptValue& value) {
    if (index != 0) {
        parametersError(index, value);
        return;
    }
    // A null result is not reported here but when the value is read.
    m_mixed = value.objectAs<ListOrGameValue>();
}

quorvent::scripts::ScriptValue IsAListOfPOI::specificGetValue() const {
    if (m_mixed == nullptr) {
        missingInput("m_mixed");
        return neutral();
    }
    return m_mixed->isList();
}

void IsAListOfPOI::addNodeData(NodeData& data) const {
    BoolFunction::addNodeData(data);
    putField(data, "m_mixed", m_mixed);
}

} // namespace scenarioScript::mixed
