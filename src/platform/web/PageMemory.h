#pragma once

#include "platform/MainLoop.h"
#include "platform/web/Fwd.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::web {

// The memory a page's scripts hold, bounded as an honest page needs far less: the heaps, the objects of its
// documents and the buffers of each of its sessions (its own, its frames' of other processes, its workers'), asked
// of the browser every while (`Runtime.getHeapUsage`). A session that does not answer (a worker that spins) counts
// with what it last told. Past `maxBytes` the page is over its bound, as the browser and the machine would run short
// for every page.
class PageMemory {
public:
    static constexpr std::size_t maxBytes = std::size_t{1} << 30;
    static constexpr double askEveryMs = 2000;

    using Sessions = std::function<std::vector<std::string>()>;

    PageMemory(MainLoop& loop, std::function<void()> over);
    ~PageMemory();
    PageMemory(const PageMemory&) = delete;
    PageMemory& operator=(const PageMemory&) = delete;

    // Asks about the sessions `sessions` gives, each time anew, until stopped.
    void watch(const std::shared_ptr<Browser>& browser, Sessions sessions);
    void stop();

private:
    void askLater();
    void ask(Browser& browser);
    void onAnswer(const std::string& session, const DevToolsMessage& answer);

    MainLoop& m_loop;
    std::function<void()> m_over;
    std::weak_ptr<Browser> m_browser;
    Sessions m_sessions;
    std::optional<MainLoop::TimerId> m_next;
    // What each session last told it holds.
    std::map<std::string, std::size_t> m_held;
};

} // namespace platform::web
