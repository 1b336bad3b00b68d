#pragma once

#include "game/scenarioScript/poi/DisplayListScreen.h"

namespace scenarioScript::poi {

// The end page of a list of points of interest.
class DisplayEnd : public DisplayListScreen {
public:
    DisplayEnd() : DisplayListScreen("DisplayEnd", Screen::end) {}
};

} // namespace scenarioScript::poi
