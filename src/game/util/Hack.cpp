/*
 * Supplies per-scene scales from a fixed table and the position of a named start entity in the
 * running engine. The two scale getters share constantsOf, so both take the same row for a scene
 * name. The start position depends on the engine's nodes alone, not on the scene name passed in.
 */
#include "game/util/Hack.h"

#include "game/Application.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/iso/render/nodes/RefPointNode.h"
#include "quorvent/standard/components/Position2d.h"
#include "quorvent/tools/math/Point.h"

#include <array>
#include <string_view>

namespace util {

namespace {

struct SceneConstants {
    std::string_view name;
    double sceneScale;
    double avatarScale;
};

// The size must equal the number of rows: a spare row would be zero-filled with an empty name, and
// would answer for an empty scene name with an avatar scale of 0.
constexpr std::array<SceneConstants, 9> scenes{{
    {"Entrance", 1, 0.45},
    {"Hideout", 0, 1.2},
    {"JanitorRoom", 0.6, 2},
    {"MeetingRoom", 0.6, 1.2},
    {"MeetingRoomDemo", 0, 1.2},
    {"RoomOff", 1, 0.7},
    {"RoomOn", 1, 0.7},
    {"SecurityGate", 0.6, 1},
    {"SecurityGateV2", 0.6, 1},
}};

constexpr SceneConstants otherScene{"", 0, 1};

// Names match exactly: "Hideout" gives scales 0 and 1.2, while "hideout" falls back to 0 and 1.
const SceneConstants& constantsOf(std::string_view sceneName) {
    for (const SceneConstants& scene : scenes) {
        if (scene.name == sceneName) {
            return scene;
        }
    }
    return otherScene;
}

} // namespace

double Hack::getAvatarScaleByScene(const std::string& sceneName) {
    return constantsOf(sceneName).avatarScale;
}

double Hack::getSceneScale(const std::string& sceneName) {
    return constantsOf(sceneName).sceneScale;
}

std::shared_ptr<quorvent::tools::math::Point> Hack::getStartPositionByScene(const std::string&) {
    std::shared_ptr<quorvent::tools::math::Point> start;
    if (Application::global != nullptr && Application::global->skerrowinEngine != nullptr) {
        using quorvent::iso::render::nodes::RefPointNode;
        Application::global->skerrowinEngine->engine->getNodeList<RefPointNode>().forEach([&start](RefPointNode& node) {
            // The loop is not stopped at a match, so the null test is what keeps the first one.
            if (start == nullptr && node.entity->name() == startPosName) {
                // Shares the entity's own point, not a copy: changing the result changes the
                // entity's coordinates.
                start = node.position->coords;
            }
        });
    }
    return start != nullptr ? start : std::make_shared<quorvent::tools::math::Point>(0, 0);
}

std::string Hack::adaptUrlToAvoidMixedContent(const std::string& url) {
    return url;
}

} // namespace util
