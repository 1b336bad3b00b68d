/*
 * Holds one process-wide permission, granted until setStatus() changes it; a test that refuses it
 * must set it back.
 */
#include "platform/StoragePermission.h"

namespace platform {

namespace {
PermissionStatus& current() {
    static PermissionStatus status = PermissionStatus::granted;
    return status;
}
} // namespace

PermissionStatus StoragePermission::status() {
    return current();
}

void StoragePermission::setStatus(PermissionStatus status) {
    current() = status;
}

} // namespace platform
