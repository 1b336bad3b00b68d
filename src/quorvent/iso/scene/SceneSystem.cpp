/*
 * Moves the engine from one scene to another and reports the outcome through signals. goToScene
 * stores a request that runRequest picks up when the engine's update completes; change then finds
 * the scene among the engine's nodes, prepares it, disposes the old one and starts loading models.
 * onSceneAssetsLoaded, called directly or by the progress system's completed signal, makes the
 * entities and raises sceneReady. m_waitingOn is non-null only while that signal is awaited, which
 * is how a disposal tells an interrupted load from a finished scene. The engine, its node lists
 * and the progress system are borrowed pointers, dropped in removeFromEngine.
 */
#include "quorvent/iso/scene/SceneSystem.h"

#include "platform/display/Sprite.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/core/Engine.h"
#include "quorvent/iso/factory/EntityCreator.h"
#include "quorvent/iso/model/ModelLoaderFactory.h"
#include "quorvent/iso/motion/PathfindingSystem.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/standard/layer/components/DisplayLayer.h"
#include "quorvent/standard/loading/ProgressSystem.h"

#include <utility>

namespace quorvent::iso::scene {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;

namespace {
constexpr std::string_view logFlag = "scene";
}

SceneSystem::SceneSystem(std::shared_ptr<factory::EntityCreator> entityCreator,
                         std::shared_ptr<model::ModelLoaderFactory> modelLoaderFactory)
    : m_modelLoaderFactory(std::move(modelLoaderFactory)), m_entityCreator(std::move(entityCreator)) {}

// Listeners of this object may still be registered with the engine, so a system destroyed inside
// one unregisters first; after removeFromEngine m_engine is null and nothing is left to do.
SceneSystem::~SceneSystem() {
    if (m_engine != nullptr) {
        removeFromEngine(*m_engine);
    }
}

void SceneSystem::update(double) {
    if (m_showGraph) {
        updateDebugGraph();
    }
}

void SceneSystem::addToEngine(core::Engine& engine) {
    m_engine = &engine;
    m_scenesLoaded = &engine.getNodeList<SceneNode>();
    m_avatarAvailable = &engine.getNodeList<nodes::AvatarNode>();
}

void SceneSystem::removeFromEngine(core::Engine& engine) {
    // Nothing the engine or the progress system holds may call back into a system that left.
    engine.updateComplete.remove(m_onUpdateComplete);
    // The outer optional says whether a request is pending, the inner one whether it names a
    // scene; a request for no scene has no name to report as failed.
    if (m_request && *m_request) {
        fail(**m_request);
    }
    m_request.reset();
    if (m_waitingOn != nullptr) {
        m_waitingOn->completed.remove(m_onAssetsLoaded);
        m_waitingOn = nullptr;
    }
    // Must come before m_avatarAvailable is cleared, since avatarDisplay finds the avatar through
    // that list.
    showAvatarAgain();
    m_engine = nullptr;
    m_scenesLoaded = nullptr;
    m_avatarAvailable = nullptr;
}

SceneSystem::SceneNode* SceneSystem::getSceneNode(std::string_view name) const {
    if (m_scenesLoaded == nullptr) {
        return nullptr;
    }
    for (SceneNode* node = m_scenesLoaded->head(); node != nullptr; node = node->next) {
        if (node->scene->name == name) {
            return node;
        }
    }
    return nullptr;
}

bool SceneSystem::exists(std::string_view name) const {
    return getSceneNode(name) != nullptr;
}

void SceneSystem::goToScene(std::optional<std::string> name) {
    if (m_engine == nullptr) {
        Monitoring::log(Criticality::error,
                        formatText("Scene change to {} asked for outside an engine, refused.",
                                   name ? platform::ecma::inQuotes(*name) : std::string("no scene")),
                        logFlag);
        if (name) {
            fail(*name);
        }
        return;
    }
    if (m_request) {
        if (const std::optional<std::string>& replaced = *m_request) {
            Monitoring::log(Criticality::info,
                            formatText("Scene \"{}\" change replaced by a later request.", *replaced), logFlag);
            fail(*replaced);
        }
    } else {
        // Registered with the first request only; later ones in the same update just swap the
        // name. Asking for A and then B raises sceneFailed for A and runs B alone.
        m_engine->updateComplete.addOnce(m_onUpdateComplete);
    }
    m_request = std::move(name);
}

void SceneSystem::runRequest() {
    if (!m_request) {
        return;
    }
    // The request is emptied before it runs, so a signal handler that calls goToScene during the
    // change starts a new request and registers the listener again.
    const std::optional<std::string> name = std::exchange(m_request, std::nullopt).value();
    if (name) {
        change(*name);
    } else {
        disposeActualScene();
    }
}

void SceneSystem::change(const std::string& name) {
    SceneNode* node = getSceneNode(name);
    if (node == nullptr) {
        Monitoring::log(Criticality::critical, formatText("Scene \"{}\" not found, scene changement stopped.", name),
                        logFlag);
        fail(name);
        return;
    }
    const std::shared_ptr<components::Scene> scene = node->entity->get<components::Scene>();
    if (scene == m_currentScene && m_waitingOn != nullptr) {
        // Its models are on their way: the one outcome to come answers this request too.
        Monitoring::log(
            Criticality::info,
            formatText("Scene \"{}\" is asked for again while its models load; it will be ready with them.", name),
            logFlag);
        return;
    }
    // A prepared scene skips the wait: its entities are made and sceneReady is raised within this
    // call. When it is also the current scene, it is disposed and made anew.
    if (scene->alreadyPrepared) {
        Monitoring::log(Criticality::info,
                        formatText("Scene \"{}\" is already prepared. Scene will be ready next frame.", name), logFlag);
        disposeActualScene();
        m_currentScene = scene;
        onSceneAssetsLoaded();
        return;
    }
    // Preparation comes before the disposal, so a scene that can't be prepared leaves the current
    // one standing.
    if (!scene->prepare()) {
        Monitoring::log(Criticality::critical,
                        formatText("Scene \"{}\" preparation failed, scene changement stopped.", name), logFlag);
        fail(name);
        return;
    }
    // Must precede the assignment to m_waitingOn: disposeActualScene takes a non-null m_waitingOn
    // as the old scene's unfinished load and reports that scene as failed.
    disposeActualScene();
    m_currentScene = scene;
    auto* progress = m_engine != nullptr ? m_engine->getSystem<standard::loading::ProgressSystem>() : nullptr;
    if (progress != nullptr) {
        m_waitingOn = progress;
        // Listening starts before the models are requested, so that a completed raised during
        // loadUsedModels is not missed.
        progress->completed.addOnce(m_onAssetsLoaded);
    }
    bool loading = false;
    if (m_modelLoaderFactory != nullptr) {
        loading = scene->loadUsedModels(*m_modelLoaderFactory);
    } else {
        Monitoring::log(Criticality::error,
                        formatText("Scene \"{}\": no model loader, its models are not loaded.", name), logFlag);
    }
    if (loading && progress == nullptr) {
        Monitoring::log(Criticality::warning,
                        formatText("Scene \"{}\": no progress system to wait for, made before its models.", name),
                        logFlag);
    }
    if (!loading || progress == nullptr) {
        onSceneAssetsLoaded();
    }
}

void SceneSystem::onSceneAssetsLoaded() {
    // The direct call at the end of change can arrive with the listener still registered; removing
    // it keeps a later completed from making the entities a second time.
    if (m_waitingOn != nullptr) {
        m_waitingOn->completed.remove(m_onAssetsLoaded);
        m_waitingOn = nullptr;
    }
    if (m_currentScene == nullptr) {
        return;
    }
    std::shared_ptr<core::entity::Entity> avatar;
    if (m_avatarAvailable != nullptr && m_avatarAvailable->head() != nullptr) {
        avatar = m_avatarAvailable->head()->entity->shared_from_this();
    }
    if (m_entityCreator != nullptr) {
        m_currentScene->create(*m_entityCreator, avatar);
    } else {
        Monitoring::log(Criticality::error,
                        formatText("Scene \"{}\": no entity creator, its entities are not made.", m_currentScene->name),
                        logFlag);
    }
    // Comes after the creation step and before sceneReady, so the avatar is not shown in a
    // half-made scene and handlers find it visible again.
    showAvatarAgain();
    if (m_engine != nullptr) {
        if (auto* paths = m_engine->getSystem<motion::PathfindingSystem>()) {
            paths->setParams(m_currentScene->params);
        }
    }
    sceneReady.dispatch(m_currentScene->name);
}

void SceneSystem::disposeActualScene() {
    if (m_engine == nullptr || m_currentScene == nullptr) {
        return;
    }
    // The member is cleared first, so handlers of sceneDisposed see no current scene; the local
    // pointer keeps the scene alive until the end of the method.
    const std::shared_ptr<components::Scene> scene = std::exchange(m_currentScene, nullptr);
    if (m_entityCreator != nullptr) {
        scene->dispose(*m_entityCreator);
    }
    hideAvatar();
    sceneDisposed.dispatch(scene->name);
    Monitoring::log(Criticality::info, formatText("Scene \"{}\" is correctly disposed", scene->name), logFlag);
    // The scene was left while its models were loading: sceneFailed follows sceneDisposed for the
    // same name, and the listener is removed so that the old wait can't trigger
    // onSceneAssetsLoaded.
    if (m_waitingOn != nullptr) {
        m_waitingOn->completed.remove(m_onAssetsLoaded);
        m_waitingOn = nullptr;
        Monitoring::log(Criticality::warning, formatText("Scene \"{}\" left before it was ready.", scene->name),
                        logFlag);
        fail(scene->name);
    }
}

std::shared_ptr<standard::components::Display> SceneSystem::avatarDisplay() const {
    if (m_avatarAvailable == nullptr || m_avatarAvailable->head() == nullptr) {
        return nullptr;
    }
    return m_avatarAvailable->head()->entity->get<standard::components::Display>();
}

void SceneSystem::hideAvatar() {
    // Only a visible avatar is hidden and remembered; one already hidden by other code is left
    // alone, and showAvatarAgain won't reveal it on this account.
    if (const auto display = avatarDisplay(); display != nullptr && display->visible) {
        display->visible = false;
        m_avatarHidden = true;
    }
}

void SceneSystem::showAvatarAgain() {
    if (!std::exchange(m_avatarHidden, false)) {
        return;
    }
    if (const auto display = avatarDisplay()) {
        display->visible = true;
    }
}

void SceneSystem::changeLoaderFactory(std::shared_ptr<model::ModelLoaderFactory> factory) {
    m_modelLoaderFactory = std::move(factory);
}

void SceneSystem::showActualGraphs(bool show, standard::layer::components::DisplayLayer* layer) {
    m_showGraph = show;
    if (m_graphLayerDebugger != nullptr && m_graphLayerDebugger->parent() != nullptr) {
        m_graphLayerDebugger->parent()->removeChild(m_graphLayerDebugger.get());
    }
    m_debugLayer = layer;
}

void SceneSystem::updateDebugGraph() {
    if (m_debugLayer == nullptr || m_debugLayer->layer == nullptr) {
        Monitoring::log(Criticality::warning, "Can't show graph because layer is null - ABORTED", logFlag);
        return;
    }
    if (m_currentScene == nullptr) {
        Monitoring::log(Criticality::warning, "Can't show graph because no current scene - ABORTED", logFlag);
        return;
    }
    if (m_graphLayerDebugger == nullptr) {
        m_graphLayerDebugger = std::make_shared<platform::display::Sprite>();
    }
    // The sprite is reused between updates, so the last drawings are removed first; otherwise they
    // would pile up.
    while (m_graphLayerDebugger->numChildren() > 0) {
        m_graphLayerDebugger->removeChildAt(0);
    }
    for (const auto& drawing : m_currentScene->debugShowGraph(camera.get())) {
        if (drawing != nullptr) {
            m_graphLayerDebugger->addChild(drawing);
        }
    }
    m_debugLayer->layer->addChild(m_graphLayerDebugger);
}

void SceneSystem::fail(const std::string& name) {
    sceneFailed.dispatch(name);
}

} // namespace quorvent::iso::scene
