#pragma once

#include "game/scenarioScript/poi/DisplayListScreen.h"

namespace scenarioScript::poi {

// The start page of a list of points of interest.
class DisplayStart : public DisplayListScreen {
public:
    DisplayStart() : DisplayListScreen("DisplayStart", Screen::start) {}
};

} // namespace scenarioScript::poi
