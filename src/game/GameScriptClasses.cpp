#include "game/GameScriptClasses.h"

#include "game/scenarioScript/action/global/ShowWebView.h"
#include "game/scenarioScript/action/tracker/CompletableEnd.h"
#include "game/scenarioScript/action/tracker/CompletableProgress.h"
#include "game/scenarioScript/action/tracker/CompletableStart.h"
#include "game/scenarioScript/functions/global/IsMobile.h"
#include "game/scenarioScript/minigame/DisplayMiniGame.h"
#include "game/scenarioScript/minigame/MiniGameValue.h"
#include "game/scenarioScript/mixed/ConvertToListOfPOI.h"
#include "game/scenarioScript/mixed/ConvertToMiniGame.h"
#include "game/scenarioScript/mixed/IsAListOfPOI.h"
#include "game/scenarioScript/mixed/ListOrGameValue.h"
#include "game/scenarioScript/poi/DisplayEnd.h"
#include "game/scenarioScript/poi/DisplayListOfPOI.h"
#include "game/scenarioScript/poi/DisplayPOI.h"
#include "game/scenarioScript/poi/DisplayStart.h"
#include "game/scenarioScript/poi/GetPOI.h"
#include "game/scenarioScript/poi/ListOfPOIValue.h"
#include "game/scenarioScript/poi/ListSize.h"
#include "game/scenarioScript/poi/POIValue.h"
#include "quorvent/scripts/Component.h"
#include "quorvent/scripts/ScriptClasses.h"
#include "quorvent/scripts/actions/Action.h"

void GameScriptClasses::registerAll(quorvent::tools::factory::ClassRegistry& registry) {
    using quorvent::scripts::Component;
    using quorvent::scripts::actions::Action;
    quorvent::scripts::ScriptClasses::registerAll(registry);
    registry.add<scenarioScript::poi::POIValue, Component>();
    registry.add<scenarioScript::poi::ListOfPOIValue, Component>();
    registry.add<scenarioScript::poi::GetPOI, Action>();
    registry.add<scenarioScript::poi::ListSize, Action>();
    registry.add<scenarioScript::minigame::MiniGameValue, Component>();
    registry.add<scenarioScript::mixed::ListOrGameValue, Component>();
    registry.add<scenarioScript::mixed::IsAListOfPOI, Component>();
    registry.add<scenarioScript::mixed::ConvertToListOfPOI, Action>();
    registry.add<scenarioScript::mixed::ConvertToMiniGame, Action>();
    registry.add<scenarioScript::action::tracker::CompletableStart, Action>();
    registry.add<scenarioScript::action::tracker::CompletableProgress, Action>();
    registry.add<scenarioScript::action::tracker::CompletableEnd, Action>();
    registry.add<scenarioScript::action::global::ShowWebView, Action>();
    registry.add<scenarioScript::poi::DisplayStart, Action>();
    registry.add<scenarioScript::poi::DisplayPOI, Action>();
    registry.add<scenarioScript::poi::DisplayEnd, Action>();
    registry.add<scenarioScript::poi::DisplayListOfPOI, Action>();
    registry.add<scenarioScript::minigame::DisplayMiniGame, Action>();
    registry.add<scenarioScript::functions::global::IsMobile, Component>();
}
