#pragma once

#include "platform/MainLoop.h"
#include "platform/web/Fwd.h"

#include <sys/types.h>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::web {

// All a page makes the browser hold, bounded as an honest page needs far less: a page has a browser of its own, so
// whatever its processes hold of their own is the page's (its script heaps and documents, blobs, storage kept in
// memory, canvases and pictures, request bodies, its frames' and workers' too). It is read from the system every
// `readEveryMs`, cheaply, and needs no answer of the page's; the processes of the browser are looked up every
// `lookUpEvery` readings, as that takes a look at every process of the system. Past limit() the page is over its
// bound, as the game and the machine would run short. Every `lookAtWorkersEvery` readings the same processes' workers
// are looked at and put beneath everything else.
class PageMemory {
public:
    static constexpr double readEveryMs = 250;
    static constexpr int lookUpEvery = 8;
    static constexpr int lookAtWorkersEvery = 4;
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
    std::vector<pid_t> m_processes;
    int m_reads = 0;
};

} // namespace platform::web
