#pragma once

#include "platform/PermissionStatus.h"
#include "platform/sensors/LocationFix.h"

#include <functional>
#include <optional>

namespace platform::sensors {

// Where the device's positions come from (the desktop's location service, or a script), with the user's
// answer about sharing them. Every Geolocation reads the one source installed; a change of the answer or of
// the muted state is announced to them through the change listener.
class LocationSource {
public:
    virtual ~LocationSource() = default;

    // Whether the device can tell positions at all.
    virtual bool supported() = 0;
    // Asks the user when the answer is still unknown; the answer comes later, as a change.
    virtual void requestPermission() = 0;

    [[nodiscard]] PermissionStatus permissionStatus() const { return m_permission; }
    // The service stopped telling positions (switched off by the user); the last fix stays.
    [[nodiscard]] bool muted() const { return m_muted; }
    // The latest position; none before the first.
    [[nodiscard]] const std::optional<LocationFix>& lastFix() const { return m_fix; }

    void setChangeListener(std::function<void()> listener) { m_changed = std::move(listener); }

protected:
    explicit LocationSource(PermissionStatus permission) : m_permission(permission) {}

    void setPermissionStatus(PermissionStatus status);
    void setMuted(bool muted);
    void setFix(const LocationFix& fix) { m_fix = fix; }

private:
    void changed() const;

    PermissionStatus m_permission;
    bool m_muted = false;
    std::optional<LocationFix> m_fix;
    std::function<void()> m_changed;
};

} // namespace platform::sensors
