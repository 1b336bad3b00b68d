#pragma once

#include "platform/sensors/LocationSource.h"

namespace platform::sensors {

// Positions and answers given by a test or a device script instead of a location service. The permission
// question stays open (unknown) until answerPermission, unless an answer is given at construction.
class ScriptedLocation : public LocationSource {
public:
    explicit ScriptedLocation(PermissionStatus permission = PermissionStatus::granted) : LocationSource(permission) {}

    bool supported() override { return true; }
    // The answer comes only from answerPermission.
    void requestPermission() override {}

    void answerPermission(PermissionStatus status) { setPermissionStatus(status); }
    void mute(bool muted) { setMuted(muted); }
    void moveTo(const LocationFix& fix) { setFix(fix); }
};

} // namespace platform::sensors
