#pragma once

#include "game/scenarioScript/WebPageAction.h"
#include "game/scenarioScript/poi/ListOfPOIValue.h"
#include "quorvent/scripts/functionBool/BoolValue.h"

#include <string>

namespace scenarioScript::poi {

// Shows the start or the end page of a list of points of interest (parameter 0) until it closes, then sets
// parameter 1 to whether the page reported success. A list without that page completes at once.
class DisplayListScreen : public WebPageAction<ListOfPOIValue, quorvent::scripts::functionBool::BoolValue> {
public:
    enum class Screen { start, end };

protected:
    DisplayListScreen(std::string shortName, Screen screen);

    void createView() override;
    void onViewClose(const web::SkerrowinWebView::Result& result);

private:
    Screen m_screen;
};

} // namespace scenarioScript::poi
