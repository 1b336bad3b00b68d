#pragma once

#include <sys/types.h>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace platform::web {

// The one thread on which pages' browsers, displays, servers and watches end: a process waited for until it is gone,
// a profile deleted, a thread joined. So no frame of the game waits for them. Work runs in the order given; what
// it ends it owns alone, and it writes no line (what it would say is said when the work is given).
class LifeThread {
public:
    using Work = std::function<void()>;

    // Lives as long as the program, so that what ends at its exit finds it.
    static LifeThread& instance();

    // Runs `work` later on the thread.
    void run(Work work);
    // Lets go of `owned` on the thread: its destructor runs there.
    template <typename T>
    void release(std::unique_ptr<T> owned) {
        if (owned) {
            run([held = std::shared_ptr<T>(std::move(owned))]() mutable { held.reset(); });
        }
    }
    // Asks `thread` to stop and joins it on the thread, so that a step under way is not waited for here.
    void join(std::jthread thread);
    // Waits until every work given before has run: at the program's end, and for tests that look at what it left.
    void finish();

    LifeThread(const LifeThread&) = delete;
    LifeThread& operator=(const LifeThread&) = delete;

private:
    LifeThread() = default;
    void serve();
    bool forked() const;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Work> m_work;
    bool m_busy = false;
    std::thread m_thread;
    // The process that started the thread.
    std::atomic<pid_t> m_starter = 0;
};

} // namespace platform::web
