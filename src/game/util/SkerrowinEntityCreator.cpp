#include "game/util/SkerrowinEntityCreator.h"

#include "game/Application.h"
#include "game/tracker/type/GameObjectTracker.h"
#include "game/util/SkerrowinTracker.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/iso/scene/SceneSystem.h"
#include "quorvent/iso/scene/components/Scene.h"
#include "quorvent/standard/interaction/components/Interactive.h"

#include <utility>

namespace util {

namespace {

using tracker::type::TrackedGameObject;

// The current scene's name; none before the first scene, or before the application has its engine.
const std::string* currentSceneName(const Application& application) {
    if (application.skerrowinEngine == nullptr || application.skerrowinEngine->sceneSystem == nullptr) {
        return nullptr;
    }
    const auto& scene = application.skerrowinEngine->sceneSystem->currentScene();
    return scene != nullptr ? &scene->name : nullptr;
}

// Entities are clickable only inside a scene: a click without a current scene, or before the tracker
// exists, has nothing to be reported to.
void reportInteraction(std::string_view kind, const std::string& entityName, TrackedGameObject type) {
    const Application* application = Application::global;
    if (application == nullptr || application->tracker == nullptr) {
        return;
    }
    const std::string* scene = currentSceneName(*application);
    if (scene == nullptr) {
        return;
    }
    application->tracker->gameObject.interacted(std::string(kind) + "/" + *scene + "/" + entityName, type);
}

} // namespace

SkerrowinEntityCreator::SkerrowinEntityCreator(
    quorvent::core::Engine* engine, std::shared_ptr<quorvent::iso::model::ModelComponentFactory> modelFactory)
    : EntityCreator(engine, std::move(modelFactory)) {}

SkerrowinEntityCreator::EntityPtr SkerrowinEntityCreator::createNpc(std::string_view name, double x, double y,
                                                                    double angle, double scaleX, double scaleY,
                                                                    double depth, const std::shared_ptr<Graph>& graph,
                                                                    std::string_view modelName, bool interactive,
                                                                    bool clickable) {
    EntityPtr entity =
        EntityCreator::createNpc(name, x, y, angle, scaleX, scaleY, depth, graph, modelName, interactive, clickable);
    listenClickForTrack(entity, true);
    return entity;
}

SkerrowinEntityCreator::EntityPtr SkerrowinEntityCreator::createItem(std::string_view name, double x, double y,
                                                                     double angle, double scaleX, double scaleY,
                                                                     double depth, std::string_view modelName,
                                                                     bool interactive, bool clickable) {
    EntityPtr entity =
        EntityCreator::createItem(name, x, y, angle, scaleX, scaleY, depth, modelName, interactive, clickable);
    listenClickForTrack(entity, false);
    return entity;
}

SkerrowinEntityCreator::EntityPtr SkerrowinEntityCreator::createBg(std::string_view name, double x, double y,
                                                                   double scaleX, double scaleY, double depth,
                                                                   const std::vector<PointPtr>& depthPoints,
                                                                   std::string_view modelName, bool interactive,
                                                                   bool clickable) {
    EntityPtr entity =
        EntityCreator::createBg(name, x, y, scaleX, scaleY, depth, depthPoints, modelName, interactive, clickable);
    listenClickForTrack(entity, false);
    return entity;
}

void SkerrowinEntityCreator::listenClickForTrack(const EntityPtr& entity, bool isNpc) {
    using quorvent::standard::interaction::components::Interactive;
    const auto interactive = entity != nullptr ? entity->get<Interactive>() : nullptr;
    if (interactive == nullptr) {
        return;
    }
    if (isNpc) {
        interactive->click.add(this, &SkerrowinEntityCreator::trackNpcInteraction);
    } else {
        interactive->click.add(this, &SkerrowinEntityCreator::trackItemInteraction);
    }
}

void SkerrowinEntityCreator::trackNpcInteraction(const std::string& entityName) {
    reportInteraction("NPC", entityName, TrackedGameObject::npc);
}

void SkerrowinEntityCreator::trackItemInteraction(const std::string& entityName) {
    reportInteraction("Item", entityName, TrackedGameObject::item);
}

} // namespace util
