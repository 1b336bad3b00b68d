/*
 * Holds a list's addresses and name for the scripts. Both ways of setting the array go through
 * orEmpty, so m_poiList is never null and is dereferenced here without a check.
 */
#include "game/scenarioScript/poi/ListOfPOIValue.h"

#include "platform/ecma/MathRandom.h"
#include "platform/ecma/NumberToString.h"

#include <cmath>
#include <utility>

namespace scenarioScript::poi {

namespace {

ListOfPOIValue::List orEmpty(ListOfPOIValue::List list) {
    return list != nullptr ? std::move(list) : std::make_shared<const quorvent::scripts::ScriptValue::Array>();
}

} // namespace

// A draw of 0.5 gives the name "unknown-499999"; setExtName replaces it.
ListOfPOIValue::ListOfPOIValue(List poiList)
    : m_poiList(orEmpty(std::move(poiList))),
      m_extName(unnamedPrefix + platform::ecma::numberToString(std::floor(platform::ecma::mathRandom() * 999999))) {}

void ListOfPOIValue::setParameter(std::int32_t index, const quorvent::scripts::ScriptValue& value) {
    if (index != 0) {
        parametersError(index, value);
    }
}

// Swaps the pointer only: a value that already shares the former array keeps that one.
void ListOfPOIValue::setValue(List poiList) {
    m_poiList = orEmpty(std::move(poiList));
}

quorvent::scripts::ScriptValue ListOfPOIValue::specificGetValue() const {
    return *m_poiList;
}

void ListOfPOIValue::addNodeData(NodeData& data) const {
    Component::addNodeData(data);
    putField(data, "m_startUrl", m_startUrl);
    putField(data, "m_poiList", *m_poiList);
    putField(data, "m_extName", m_extName);
    putField(data, "m_endUrl", m_endUrl);
}

} // namespace scenarioScript::poi
