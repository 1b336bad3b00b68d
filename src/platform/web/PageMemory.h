#pragma once

#include "platform/MainLoop.h"
#include "platform/web/Fwd.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

namespace platform::web {

// All a page makes the browser hold, bounded as an honest page needs far less: a page has a browser of its own, so
// whatever its processes hold of their own is the page's (its script heaps and documents, blobs, storage kept in
// memory, canvases and pictures, request bodies, its frames' and workers' too). It is read from the system every
// `readEveryMs`, cheaply, and needs no answer of the page's. Past limit() the page is over its bound, as the game
// and the machine would run short.
class PageMemory {
public:
    static constexpr double readEveryMs = 250;
    // 1.25 GiB at first; tests that cannot hold so much set less.
    static std::size_t limit();
    static void setLimit(std::size_t bytes);

    PageMemory(MainLoop& loop, std::function<void()> over);
    ~PageMemory();
    PageMemory(const PageMemory&) = delete;
    PageMemory& operator=(const PageMemory&) = delete;

    void watch(const std::shared_ptr<Browser>& browser);
    void stop();

private:
    void readLater();

    MainLoop& m_loop;
    std::function<void()> m_over;
    std::weak_ptr<Browser> m_browser;
    std::optional<MainLoop::TimerId> m_next;
};

} // namespace platform::web
