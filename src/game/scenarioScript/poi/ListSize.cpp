/*
 * Writes a list's length to an integer when the inputs are given, and completes either way.
 */
#include "game/scenarioScript/poi/ListSize.h"

#include <cstdint>

namespace scenarioScript::poi {

ListSize::ListSize() : GameAction("ListSize", {"m_poiList", "m_outSize"}) {}

void ListSize::executeSpecific() {
    if (inputsGiven()) {
        input<1>()->setValue(static_cast<std::int32_t>(input<0>()->getList()->size()));
    }
    completed.dispatch();
}

} // namespace scenarioScript::poi
