#pragma once

#include "platform/web/PageWatch.h"

#include <chrono>

namespace testsupport {

// Sets how long a page may leave a question unanswered (PageWatch::setLimit) for the life of the object, so that
// a failed check leaves no short limit to the tests after it.
class ScopedPageWatchLimit {
public:
    explicit ScopedPageWatchLimit(std::chrono::milliseconds limit) : m_saved(platform::web::PageWatch::limit()) {
        platform::web::PageWatch::setLimit(limit);
    }
    ~ScopedPageWatchLimit() { platform::web::PageWatch::setLimit(m_saved); }
    ScopedPageWatchLimit(const ScopedPageWatchLimit&) = delete;
    ScopedPageWatchLimit& operator=(const ScopedPageWatchLimit&) = delete;

private:
    std::chrono::milliseconds m_saved;
};

} // namespace testsupport
