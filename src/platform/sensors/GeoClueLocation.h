#pragma once

#include "platform/MainLoop.h"
#include "platform/sensors/LocationSource.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace platform::sensors {

// The desktop's location service, GeoClue2 on the system's D-Bus. It is supported when the service answers
// within probeLimit (asked once, at the first question); asking the permission starts a client of the
// service under the program's desktop name, which the service grants (its agent may ask the player) or
// refuses; no answer within requestLimit counts as refused. Positions follow the client's location. The
// service's messages are read between frames of the loop, every pumpInterval of the program clock.
class GeoClueLocation : public LocationSource {
public:
    static constexpr std::chrono::milliseconds probeLimit{1000};
    static constexpr std::chrono::milliseconds requestLimit{15000};
    static constexpr double pumpInterval = 100;

    explicit GeoClueLocation(MainLoop& loop = MainLoop::instance());
    ~GeoClueLocation() override;
    GeoClueLocation(const GeoClueLocation&) = delete;
    GeoClueLocation& operator=(const GeoClueLocation&) = delete;

    bool supported() override;
    void requestPermission() override;

private:
    // Our side of the service: the GLib context its answers come to, and what they have made.
    struct Client;

    bool probe();
    void pump();
    void schedulePump();

    MainLoop& m_loop;
    std::optional<bool> m_supported;
    std::unique_ptr<Client> m_client;
    std::optional<MainLoop::TimerId> m_pump;
};

} // namespace platform::sensors
