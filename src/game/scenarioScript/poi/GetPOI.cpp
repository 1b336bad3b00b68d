/*
 * Copies one address out of a list into a point value. The action completes within the same call,
 * whether or not a value was written.
 */
#include "game/scenarioScript/poi/GetPOI.h"

#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/tools/math/MathFunction.h"

#include <cstdint>

namespace scenarioScript::poi {

using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

GetPOI::GetPOI() : GameAction("GetPOI", {"m_poiList", "m_index", "m_outPOI"}) {}

void GetPOI::executeSpecific() {
    if (inputsGiven()) {
        const auto& list = *input<0>()->getList();
        if (list.empty()) {
            Monitoring::log(Criticality::warning, "ListOfPOI is empty, skipping GetPOI.", "script", "poi");
        } else {
            const std::int32_t last = static_cast<std::int32_t>(list.size()) - 1;
            // With 4 points last is 3, so index 9 reads point 3 and -2 reads point 0. An empty
            // list must be ruled out first, as last would be -1.
            const std::int32_t index = quorvent::tools::math::MathFunction::clamp_Int(input<1>()->toInt(), 0, last);
            input<2>()->setValue(list[static_cast<std::size_t>(index)].toText());
        }
    }
    completed.dispatch();
}

} // namespace scenarioScript::poi
