#pragma once

#include "game/scenarioScript/WebPageAction.h"
#include "game/scenarioScript/poi/POIValue.h"
#include "quorvent/scripts/functionBool/BoolValue.h"
#include "quorvent/scripts/functionInt/IntValue.h"

namespace scenarioScript::poi {

// Shows the page of one point of interest (parameter 0), with the stage (parameter 1) as its page parameter
// "stage" when given, until it closes; then sets parameter 2 to whether the page reported success.
class DisplayPOI : public WebPageAction<POIValue, quorvent::scripts::functionInt::IntValue,
                                        quorvent::scripts::functionBool::BoolValue> {
public:
    DisplayPOI();

protected:
    void createView() override;
    void onViewClose(const web::SkerrowinWebView::Result& result);
};

} // namespace scenarioScript::poi
