#pragma once

#include "platform/Date.h"

#include <cstdint>
#include <string>

namespace data {

// One file the learning platform's remote file service holds for the user.
struct FileData {
    FileData(std::string name, std::int32_t size, platform::Date creationTime, platform::Date modificationTime)
        : name(std::move(name)), size(size), creationTime(creationTime), modificationTime(modificationTime) {}

    // The file's path on the service, "/" between folders.
    std::string name;
    std::int32_t size;
    platform::Date creationTime;
    platform::Date modificationTime;
};

} // namespace data
