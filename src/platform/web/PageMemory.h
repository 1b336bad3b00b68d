#pragma once

#include "platform/MainLoop.h"
#include "platform/web/Fwd.h"

#include <sys/types.h>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

namespace platform::web {

// All a page makes the browser hold, bounded as an honest page needs far less: a page has a browser of its own, so
// whatever its processes hold of their own is the page's (its script heaps and documents, blobs, storage kept in
// memory, canvases and pictures, request bodies, its frames' and workers' too). It is read from the system every
// `readEveryMs` and needs no answer of the page's; the processes of the browser are looked up every `lookUpEvery`
// readings, and every `lookAtWorkersEvery` readings their workers are looked at and put beneath everything else.
// Those readings go through every process of the system and every thread of the browser, which takes milliseconds
// on a busy machine, so they run on a thread of their own; the game's thread only looks whether the last one was
// past limit(), as the game and the machine would then run short.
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
    // What the reading thread shares with the watch: it may outlive the watch until the life thread joins it.
    struct Reading {
        std::atomic<bool> pastLimit = false;
        std::mutex pause;
        std::condition_variable_any stopped;
    };

    void lookLater();
    // The reading thread's work, until the browser's processes are past the limit or it is stopped.
    static void read(const std::stop_token& stopping, pid_t browser, Reading& reading);

    MainLoop& m_loop;
    std::function<void()> m_over;
    std::weak_ptr<Browser> m_browser;
    std::optional<MainLoop::TimerId> m_next;
    std::shared_ptr<Reading> m_reading;
    std::jthread m_reader;
};

} // namespace platform::web
