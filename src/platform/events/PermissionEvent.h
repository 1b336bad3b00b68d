#pragma once

#include "platform/PermissionStatus.h"
#include "platform/events/Event.h"

#include <string_view>

namespace platform::events {

// The platform's answer to a permission request, sent to the object the permission was asked on.
class PermissionEvent : public Event {
public:
    static constexpr std::string_view PERMISSION_STATUS = "permissionStatus";

    explicit PermissionEvent(PermissionStatus status) : Event(PERMISSION_STATUS), m_status(status) {}

    [[nodiscard]] PermissionStatus status() const { return m_status; }

private:
    PermissionStatus m_status;
};

} // namespace platform::events
