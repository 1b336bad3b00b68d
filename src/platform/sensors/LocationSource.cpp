/*
 * Keeps the permission and muted state, calling the change listener only when a value differs.
 */
#include "platform/sensors/LocationSource.h"

namespace platform::sensors {

void LocationSource::setPermissionStatus(PermissionStatus status) {
    if (status != m_permission) {
        // Stored first, because the listener reads the state back.
        m_permission = status;
        changed();
    }
}

void LocationSource::setMuted(bool muted) {
    if (muted != m_muted) {
        m_muted = muted;
        changed();
    }
}

void LocationSource::changed() const {
    if (m_changed) {
        m_changed();
    }
}

} // namespace platform::sensors
