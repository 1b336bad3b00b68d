/*
 * Takes the list out of a mixed value and writes its name, array and addresses into an existing
 * list value. A missing input or a mixed value without a list leaves the output alone, and
 * completed is dispatched in these cases too.
 */
#include "game/scenarioScript/mixed/ConvertToListOfPOI.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

namespace scenarioScript::mixed {

using platform::ecma::formatText;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

ConvertToListOfPOI::ConvertToListOfPOI() : GameAction("ConvertToListOfPOI", {"m_mixed", "m_outList"}) {}

void ConvertToListOfPOI::executeSpecific() {
    // Both inputs are dereferenced below, so both must be there.
    if (inputsGiven()) {
        const auto& mixed = *input<0>();
        if (const auto& source = mixed.getList()) {
            auto& out = *input<1>();
            out.setExtName(source->getExtName());
            // The points are not copied: a later change to the array shows through both list
            // values.
            out.setValue(source->getList());
            out.setStartUrl(source->getStartUrl());
            out.setEndUrl(source->getEndUrl());
        } else {
            Monitoring::log(Criticality::error,
                            formatText("There's no ListOfPOI in the ListOrGame value (id : {}), skipping.",
                                       mixed.getNodeId().value_or("null")),
                            "script");
        }
    }
    completed.dispatch();
}

} // namespace scenarioScript::mixed
