#pragma once

#include "platform/PermissionStatus.h"

namespace platform {

// Whether the application may use the file system. A desktop grants it; tests can refuse it.
class StoragePermission {
public:
    static PermissionStatus status();
    static void setStatus(PermissionStatus status);
};

} // namespace platform
