/*
 * Takes the permission status at the time of asking and, once it is settled, dispatches it from a
 * posted task instead of inside the call.
 */
#include "platform/filesystem/FilePermissionRequest.h"

#include "platform/StoragePermission.h"
#include "platform/events/PermissionEvent.h"

#include <utility>

namespace platform::filesystem {

FilePermissionRequest::FilePermissionRequest(File file, MainLoop& loop) : m_file(std::move(file)), m_poster(loop) {}

void FilePermissionRequest::requestPermission() {
    const PermissionStatus status = StoragePermission::status();
    if (status == PermissionStatus::unknown) {
        return;
    }
    // The status is captured by value, so listeners get the answer that stood when the request was
    // made.
    m_poster.post([this, status] {
        events::PermissionEvent event(status);
        dispatchEvent(event);
    });
}

} // namespace platform::filesystem
