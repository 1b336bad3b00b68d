#pragma once

#include "platform/net/URLLoader.h"

#include <chrono>

namespace testsupport {

// Sets how long every web transfer may take (URLLoader::setTimeLimit) for the life of the object.
class ScopedTransferTimeLimit {
public:
    explicit ScopedTransferTimeLimit(std::chrono::milliseconds limit) : m_saved(platform::net::URLLoader::timeLimit()) {
        platform::net::URLLoader::setTimeLimit(limit);
    }
    ~ScopedTransferTimeLimit() { platform::net::URLLoader::setTimeLimit(m_saved); }
    ScopedTransferTimeLimit(const ScopedTransferTimeLimit&) = delete;
    ScopedTransferTimeLimit& operator=(const ScopedTransferTimeLimit&) = delete;

private:
    std::chrono::milliseconds m_saved;
};

} // namespace testsupport
