#pragma once

#include "game/util/GPSData.h"
#include "platform/events/Fwd.h"
#include "platform/sensors/Fwd.h"

#include <functional>
#include <memory>
#include <string>

namespace util {

// The device's location service for the game: asks for the location permission, then keeps the last
// position the device reports (every updateInterval), for the game's web pages (getDataJson). Without a
// location service, or without the permission, the position stays at zero and the game goes on.
class GPS {
public:
    static constexpr double updateInterval = 2000;

    GPS();
    ~GPS();
    GPS(const GPS&) = delete;
    GPS& operator=(const GPS&) = delete;

    // Asks for location; done is called once the answer is known (at once when location is not supported or
    // already allowed), and again at each later answer.
    void init(std::function<void()> done);
    void initGeoloc();
    void onPermission(platform::events::PermissionEvent& event);
    void onStatusChanged(platform::events::StatusEvent& event);
    void onUpdate(platform::events::GeolocationEvent& event);
    void startUpdating();
    void stopUpdating();
    // The last position as GPSData's JSON text.
    [[nodiscard]] std::string getDataJson() const;

private:
    bool m_updating = false;
    std::function<void()> m_initDone;
    std::shared_ptr<platform::sensors::Geolocation> m_geoloc;
    GPSData m_data;
};

} // namespace util
