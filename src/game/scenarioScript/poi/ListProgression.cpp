/*
 * Puts a progression at the start page, both at construction and on each later reset.
 */
#include "game/scenarioScript/poi/ListProgression.h"

#include <utility>

namespace scenarioScript::poi {

ListProgression::ListProgression(std::string name) : extName(std::move(name)) {
    reset();
}

void ListProgression::reset() {
    startDone = false;
    endDone = false;
    currentPoiIndex = 0;
}

} // namespace scenarioScript::poi
