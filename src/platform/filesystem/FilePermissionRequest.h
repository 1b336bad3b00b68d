#pragma once

#include "platform/GuardedPoster.h"
#include "platform/MainLoop.h"
#include "platform/events/EventDispatcher.h"
#include "platform/filesystem/File.h"

namespace platform::filesystem {

// The question whether the application may use the file system, asked on one file as the runtime asks it.
// When the platform already has the answer (StoragePermission's status granted or denied), requestPermission
// sends it as a PermissionEvent in the next gap. An open question (unknown) sends nothing: the answer shows
// later as a change of StoragePermission's status, which the asker polls.
class FilePermissionRequest : public events::EventDispatcher {
public:
    explicit FilePermissionRequest(File file, MainLoop& loop = MainLoop::instance());

    [[nodiscard]] const File& file() const { return m_file; }
    void requestPermission();

private:
    File m_file;
    GuardedPoster m_poster;
};

} // namespace platform::filesystem
