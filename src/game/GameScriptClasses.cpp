/*
 * Fills one class registry with the engine's script classes and then with the game's own. Each
 * entry pairs a concrete class with the family it is registered under, Component or Action. The
 * program's start calls this with the global registry before the application is made.
 */
#include "game/GameScriptClasses.h"

#include "game/scenarioScript/action/global/ChangeModule.h"
#include "game/scenarioScript/action/global/EndGame.h"
#include "game/scenarioScript/action/scene/AvatarGoToScene.h"
#include "game/scenarioScript/action/scene/MoveAvatar.h"
#include "game/scenarioScript/action/scene/SetCameraZoom.h"
#include "game/scenarioScript/action/scene/SetClickable.h"
#include "game/scenarioScript/action/scene/ShowAvatar.h"
#include "game/scenarioScript/action/scene/ShowEntities.h"
#include "game/scenarioScript/action/scene/TeleportEntity.h"
#include "game/scenarioScript/action/tracker/CompletableEnd.h"
#include "game/scenarioScript/action/tracker/CompletableProgress.h"
#include "game/scenarioScript/action/tracker/CompletableStart.h"
#include "game/scenarioScript/minigame/MiniGameValue.h"
#include "game/scenarioScript/mixed/ConvertToListOfPOI.h"
#include "game/scenarioScript/mixed/ConvertToMiniGame.h"
#include "game/scenarioScript/mixed/IsAListOfPOI.h"
#include "game/scenarioScript/mixed/ListOrGameValue.h"
#include "game/scenarioScript/poi/GetPOI.h"
#include "game/scenarioScript/poi/ListOfPOIValue.h"
#include "game/scenarioScript/poi/ListSize.h"
#include "game/scenarioScript/poi/POIValue.h"
#include "quorvent/scripts/Component.h"
#include "quorvent/scripts/ScriptClasses.h"
#include "quorvent/scripts/actions/Action.h"

// The second template argument is the family, and it has to be chosen class by class. The
// namespace does not settle it: poi and mixed each hold both Components and Actions.
void GameScriptClasses::registerAll(quorvent::tools::factory::ClassRegistry& registry) {
    using quorvent::scripts::Component;
    using quorvent::scripts::actions::Action;
    // The engine's classes go into the same registry, so a caller needs only this one call for
    // both sets.
    quorvent::scripts::ScriptClasses::registerAll(registry);
    registry.add<scenarioScript::poi::POIValue, Component>();
    registry.add<scenarioScript::poi::ListOfPOIValue, Component>();
    // An Action although it stands among the values, as is ListSize below: it is the two value
    // classes above that are Components.
    registry.add<scenarioScript::poi::GetPOI, Action>();
    registry.add<scenarioScript::poi::ListSize, Action>();
    registry.add<scenarioScript::minigame::MiniGameValue, Component>();
    registry.add<scenarioScript::mixed::ListOrGameValue, Component>();
    // A Component, unlike the two conversions after it, which are Actions.
    registry.add<scenarioScript::mixed::IsAListOfPOI, Component>();
    registry.add<scenarioScript::mixed::ConvertToListOfPOI, Action>();
    registry.add<scenarioScript::mixed::ConvertToMiniGame, Action>();
    // From here on the classes come from the action namespaces (tracker, scene, global), and each
    // is registered as an Action.
    registry.add<scenarioScript::action::tracker::CompletableStart, Action>();
    registry.add<scenarioScript::action::tracker::CompletableProgress, Action>();
    registry.add<scenarioScript::action::tracker::CompletableEnd, Action>();
    registry.add<scenarioScript::action::scene::AvatarGoToScene, Action>();
    registry.add<scenarioScript::action::scene::MoveAvatar, Action>();
    registry.add<scenarioScript::action::scene::SetCameraZoom, Action>();
    registry.add<scenarioScript::action::scene::SetClickable, Action>();
    registry.add<scenarioScript::action::scene::ShowAvatar, Action>();
    registry.add<scenarioScript::action::scene::ShowEntities, Action>();
    registry.add<scenarioScript::action::scene::TeleportEntity, Action>();
    registry.add<scenarioScript::action::global::ChangeModule, Action>();
    registry.add<scenarioScript::action::global::EndGame, Action>();
}
