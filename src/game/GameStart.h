#pragma once

#include <cstdint>
#include <memory>
#include <string>

class GameEngine;

namespace quorvent::core::entity {
class Entity;
}
namespace quorvent::standard::loading::components {
class AssetsLoader;
}

// Starts play in the game's world: enters "init", loads the scenario, the levels and the avatar model from
// the application folder, makes the scenario's projects and the levels once the files are in (the avatar
// model may still be parsing), enters "game", selects the project and, once it and the avatar model are
// ready, makes the avatar, starts the project's module and goes to the first scene. The
// scene key (C) goes on to the second scene with its module. Failures are logged; play then does not start.
class GameStart {
public:
    static constexpr const char* scenarioFile = "scenario/scenario.xml";
    static constexpr const char* firstScene = "SecurityGate";
    static constexpr const char* secondScene = "Cellar";
    static constexpr const char* avatarModel = "avatar-model";
    // Goes to the second scene.
    static std::uint32_t sceneKey();

    // The game engine must outlive the start.
    explicit GameStart(GameEngine& game);
    GameStart(const GameStart&) = delete;
    GameStart& operator=(const GameStart&) = delete;
    ~GameStart();

    void start();
    // Whether the avatar is in a scene.
    [[nodiscard]] bool playing() const { return m_playing; }

private:
    void onFilesLoaded();
    bool addScenario();
    void onProjectReady();
    void onSceneReady(const std::string& scene);
    void onSceneKey();

    GameEngine& m_game;
    std::shared_ptr<quorvent::core::entity::Entity> m_keys;
    // The loader of the scenario and the levels, until it has ended.
    std::shared_ptr<quorvent::standard::loading::components::AssetsLoader> m_files;
    bool m_playing = false;
};
