#pragma once

#include "platform/PermissionStatus.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/Fwd.h"
#include "platform/filesystem/Fwd.h"

#include <functional>
#include <memory>
#include <string_view>

namespace util {

// Asks for the permission to use the device's file system, which the game cannot run without, and opens
// the log files once the question is settled. The answer comes from the platform's permission event on a
// probe file or, failing that, from a change of the permission's status seen at an enter-frame poll; the
// first of the two counts.
class PermissionManager {
public:
    static constexpr std::string_view probeFileName = "test.txt";

    // done gets true when the permission is granted.
    explicit PermissionManager(std::function<void(bool)> done);
    ~PermissionManager();
    PermissionManager(const PermissionManager&) = delete;
    PermissionManager& operator=(const PermissionManager&) = delete;

    void askPermission();
    void checkPerm(platform::events::Event& event);
    void onPermission(platform::events::PermissionEvent& event);
    void finish(bool granted);

private:
    std::shared_ptr<platform::filesystem::FilePermissionRequest> m_testedFile;
    platform::PermissionStatus m_oldPermission = platform::PermissionStatus::unknown;
    std::function<void(bool)> m_doneCB;
    // Hears the stage's enter-frame broadcast for the poll.
    platform::events::EventDispatcher m_frames;
};

} // namespace util
