#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/core/node/NodeList.h"
#include "quorvent/core/system/System.h"
#include "quorvent/iso/factory/Fwd.h"
#include "quorvent/iso/model/Fwd.h"
#include "quorvent/iso/scene/nodes/AvatarNode.h"
#include "quorvent/iso/scene/nodes/SceneNode.h"
#include "quorvent/signals/Listener.h"
#include "quorvent/signals/Signal.h"
#include "quorvent/standard/camera/Fwd.h"
#include "quorvent/standard/components/Fwd.h"
#include "quorvent/standard/layer/components/Fwd.h"
#include "quorvent/standard/loading/Fwd.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quorvent::iso::scene {

// Switches the current scene among the level entities of the engine. A change asked for with goToScene
// runs at the end of the engine update; when several are asked for in one update, the last one wins.
// The first visit prepares the scene and waits for its models (the progress system's completed), later
// visits are ready at once; then the scene's entities are made and sceneReady is raised. A change that
// will not happen (unknown scene, unreadable file, replaced or interrupted before ready) raises
// sceneFailed with the scene's name, so that nobody waits for a sceneReady that never comes. Between a
// disposal and the next scene's entities the avatar, which outlives scenes, stands nowhere: it is not drawn
// (in the old scene's place, under the loading screen) until the next scene is made.
class SceneSystem : public core::system::System {
public:
    using SceneNode = nodes::SceneNode;

    SceneSystem(std::shared_ptr<factory::EntityCreator> entityCreator = nullptr,
                std::shared_ptr<model::ModelLoaderFactory> modelLoaderFactory = nullptr);
    ~SceneSystem() override;

    // The scene's name, once its entities exist.
    signals::Signal1<std::string> sceneReady;
    // The scene's name, once its entities are gone.
    signals::Signal1<std::string> sceneDisposed;
    // The name of a scene asked for that will not become ready.
    signals::Signal1<std::string> sceneFailed;
    // Draws the current scene's graphs every frame into the debug layer.
    bool m_showGraph = false;
    // Read for the debug drawing only.
    std::shared_ptr<standard::camera::Camera> camera;

    void update(double time) override;
    void addToEngine(core::Engine& engine) override;
    void removeFromEngine(core::Engine& engine) override;

    // The current scene, or null; between a change and its sceneReady it has no entities yet.
    const std::shared_ptr<components::Scene>& currentScene() const { return m_currentScene; }
    // The first level whose scene has that name; null when none, or outside an engine.
    SceneNode* getSceneNode(std::string_view name) const;
    bool exists(std::string_view name) const;
    // Asks for the scene of that name, or for none, at the end of the engine update. Outside an engine
    // the request is refused (logged, and sceneFailed for a name).
    void goToScene(std::optional<std::string> name);
    // Performs the change at once.
    void change(const std::string& name);
    // Makes the current scene's entities and raises sceneReady.
    void onSceneAssetsLoaded();
    // Destroys the current scene's entities and raises sceneDisposed; nothing without a current scene.
    void disposeActualScene();
    void changeLoaderFactory(std::shared_ptr<model::ModelLoaderFactory> factory);
    // Shows (or stops showing) the graphs of the current scene in the layer.
    void showActualGraphs(bool show = false, standard::layer::components::DisplayLayer* layer = nullptr);
    void updateDebugGraph();

private:
    void runRequest();
    void fail(const std::string& name);
    void hideAvatar();
    void showAvatarAgain();
    [[nodiscard]] std::shared_ptr<standard::components::Display> avatarDisplay() const;

    core::node::NodeList<SceneNode>* m_scenesLoaded = nullptr;
    core::node::NodeList<nodes::AvatarNode>* m_avatarAvailable = nullptr;
    std::shared_ptr<model::ModelLoaderFactory> m_modelLoaderFactory;
    std::shared_ptr<factory::EntityCreator> m_entityCreator;
    std::shared_ptr<platform::display::Sprite> m_graphLayerDebugger;
    standard::layer::components::DisplayLayer* m_debugLayer = nullptr;
    core::Engine* m_engine = nullptr;
    std::shared_ptr<components::Scene> m_currentScene;
    // The request to run at the end of the update: a name, or none for no scene.
    std::optional<std::optional<std::string>> m_request;
    // The progress system whose completed the current scene waits for.
    standard::loading::ProgressSystem* m_waitingOn = nullptr;
    // The avatar was hidden by a disposal and is shown again by the next scene.
    bool m_avatarHidden = false;
    signals::Listener<> m_onUpdateComplete{this, &SceneSystem::runRequest};
    signals::Listener<> m_onAssetsLoaded{this, &SceneSystem::onSceneAssetsLoaded};
};

} // namespace quorvent::iso::scene
