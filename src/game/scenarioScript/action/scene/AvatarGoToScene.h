#pragma once

#include "game/scenarioScript/GameAction.h"
#include "quorvent/scripts/functionString/StringValue.h"
#include "quorvent/signals/ScopedConnection.h"

#include <string>

namespace scenarioScript::action::scene {

// Takes the avatar to another scene: loads the scene's level file ("res/" + name + ".level") when the asset
// store does not hold it yet, goes to the scene, places the avatar there and reports the scene accessed to
// the tracker. Completes once the camera stands on the avatar, at the end of the engine update after the scene
// became ready, or, after an error line, when the level cannot be loaded or the scene cannot be entered.
class AvatarGoToScene : public GameAction<quorvent::scripts::functionString::StringValue> {
public:
    AvatarGoToScene();

    static std::string levelFile(const std::string& sceneName);

protected:
    void executeSpecific() override;

private:
    void changeScene(const std::string& sceneName);
    void loadLevel(const std::string& sceneName, const std::string& level);
    void onSceneChanged(const std::string& sceneName);
    void onSceneFailed(const std::string& sceneName);
    void onSceneReady();
    void addAvatarToScene();
    void waitForCamera();
    void fail(const std::string& reason);
    void stopWaiting();
    static bool avatarInEngine();

    // At most one wait at a time: the level's load, the scene's change (ready or failed), the camera's placing.
    quorvent::signals::ScopedConnection m_wait;
    quorvent::signals::ScopedConnection m_failed;
    // The scene whose level was asked for: a second absence means the load failed.
    std::string m_loadAsked;
    // The scene changed to, whose mark ("scene:<name>") is raised once the camera shows it.
    std::string m_entered;
};

} // namespace scenarioScript::action::scene
