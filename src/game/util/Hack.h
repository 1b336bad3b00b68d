#pragma once

#include "quorvent/tools/math/Fwd.h"

#include <memory>
#include <string>

namespace util {

// What the scenes do not carry themselves: each scene's camera zoom and avatar scale (by exact name, case
// included), where the avatar starts in the scene now loaded, and the hook every web page address goes
// through.
class Hack {
public:
    Hack() = delete;

    static constexpr const char* startPosName = "start_pos";

    // The avatar's drawing scale in the scene (both axes); it also multiplies the walking speed. 1 for a
    // scene not listed.
    static double getAvatarScaleByScene(const std::string& sceneName);
    // The camera zoom of the scene; 0 when it has none of its own (the avatar scale then decides).
    static double getSceneScale(const std::string& sceneName);
    // The position of the first reference point named "start_pos" of the application's engine, itself:
    // moving the point moves the reference point. A new (0, 0) when there is none. The name is not used.
    static std::shared_ptr<quorvent::tools::math::Point> getStartPositionByScene(const std::string& sceneName);
    // The address a web page loads: the address as given.
    static std::string adaptUrlToAvoidMixedContent(const std::string& url);
};

} // namespace util
