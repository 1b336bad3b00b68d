#pragma once

#include "platform/GuardedPoster.h"
#include "platform/MainLoop.h"
#include "platform/PermissionStatus.h"
#include "platform/events/EventDispatcher.h"
#include "platform/sensors/Fwd.h"
#include "platform/utils/Timer.h"

#include <memory>

namespace platform::sensors {

// The device's position, from the installed LocationSource (the desktop's location service unless a test or
// a device script installs another). Every requested update interval it sends update (a GeolocationEvent with
// the latest position) to its listeners, while it is not muted and a position is known. It sends
// permissionStatus (a PermissionEvent) when the user's answer changes, or in the gap after requestPermission
// when the answer is already known; status (a StatusEvent, "Geolocation.Muted" or "Geolocation.Unmuted") when
// muted changes. Every event comes in a gap between frames.
class Geolocation : public events::EventDispatcher {
public:
    static constexpr double defaultUpdateInterval = 1000;

    [[nodiscard]] static bool isSupported();
    [[nodiscard]] static PermissionStatus permissionStatus();
    // Null puts the desktop's location service back (a fresh one, asked anew).
    static void setSource(std::shared_ptr<LocationSource> source);
    [[nodiscard]] static LocationSource& source();

    explicit Geolocation(MainLoop& loop = MainLoop::instance());
    ~Geolocation() override;

    // Positions are not given: the user has not allowed them, or the service is switched off.
    [[nodiscard]] bool muted() const;
    // Milliseconds between updates; a value that is not a positive number is ignored.
    void setRequestedUpdateInterval(double interval);
    void requestPermission();

private:
    static void sourceChanged();
    void compare();
    void onTimer(events::Event& event);

    GuardedPoster m_poster;
    utils::Timer m_timer;
    PermissionStatus m_seenPermission;
    bool m_seenMuted;
};

} // namespace platform::sensors
