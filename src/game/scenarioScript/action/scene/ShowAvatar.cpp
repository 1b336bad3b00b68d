/*
 * Compares the wanted state with the one found in the engine and acts only when they differ. The
 * avatar and its camera target are owned by the application, so hiding takes them out of the
 * engine without losing them, and showing adds the same two objects again. All paths complete
 * within the call.
 */
#include "game/scenarioScript/action/scene/ShowAvatar.h"

#include "game/Application.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/iso/factory/EntityCreator.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/camera/Camera.h"
#include "quorvent/standard/components/Position2d.h"

namespace scenarioScript::action::scene {

using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

ShowAvatar::ShowAvatar() : GameAction("ShowAvatar", {"m_show"}) {}

void ShowAvatar::executeSpecific() {
    // Checked first because both the adding and the removing need an avatar object.
    if (Application::global->avatar == nullptr) {
        Monitoring::log(Criticality::error, "Avatar doesn't exists. ShowAvatar ignored.", "script", "entity");
        completed.dispatch();
        return;
    }
    const bool show = input<0>() == nullptr || input<0>()->getValue().toTruth();
    const auto& engine = *Application::global->skerrowinEngine->engine;
    // Presence in the engine under the default avatar name is what counts as shown; no separate
    // flag is kept.
    const bool shown = engine.getEntity(quorvent::iso::factory::EntityCreator::defaultAvatarName) != nullptr;
    if (shown && !show) {
        hideAvatar();
    } else if (shown) {
        Monitoring::log(Criticality::info, "Avatar is already shown, ShowAvatar ignored.", "script", "entity");
    } else if (show) {
        showAvatar();
    } else {
        Monitoring::log(Criticality::info, "Avatar is already hidden, ShowAvatar ignored.", "script", "entity");
    }
    completed.dispatch();
}

void ShowAvatar::showAvatar() {
    auto& application = *Application::global;
    auto& esm = *application.skerrowinEngine;
    esm.engine->addEntity(application.avatar);
    esm.engine->addEntity(application.avatarCamTarget);
    // The target joins the engine before the camera is told to follow its position.
    esm.cam->follow(application.avatarCamTarget->get<quorvent::standard::components::Position2d>(), 0, true);
}

void ShowAvatar::hideAvatar() {
    auto& application = *Application::global;
    auto& esm = *application.skerrowinEngine;
    esm.engine->removeEntity(application.avatar);
    esm.engine->removeEntity(application.avatarCamTarget);
    // A null target ends the following, so the camera no longer tracks an entity that has left the
    // engine.
    esm.cam->follow(nullptr, 0, false);
}

} // namespace scenarioScript::action::scene
