#include "platform/web/LifeThread.h"

#include <unistd.h>
#include <cstdlib>
#include <utility>

namespace platform::web {

LifeThread& LifeThread::instance() {
    // Never destroyed: browsers ended at the program's exit still find it, and it idles until the process goes.
    static auto* thread = new LifeThread();
    return *thread;
}

bool LifeThread::forked() const {
    const pid_t starter = m_starter.load();
    return starter != 0 && starter != ::getpid();
}

void LifeThread::run(Work work) {
    // A copy of the program made by fork() has no such thread, and its mutex may have been copied held.
    if (forked()) {
        work();
        return;
    }
    std::lock_guard lock(m_mutex);
    m_work.push_back(std::move(work));
    if (!m_thread.joinable()) {
        m_starter = ::getpid();
        m_thread = std::thread([this] { serve(); });
        // A program that ends without waiting for it itself still lets its work end first.
        std::atexit([] { instance().finish(); });
    }
    m_changed.notify_all();
}

void LifeThread::join(std::jthread thread) {
    if (thread.joinable()) {
        thread.request_stop();
        release(std::make_unique<std::jthread>(std::move(thread)));
    }
}

void LifeThread::finish() {
    if (forked()) {
        return;
    }
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_work.empty() && !m_busy; });
}

void LifeThread::serve() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_work.empty(); });
        Work work = std::move(m_work.front());
        m_work.pop_front();
        m_busy = true;
        lock.unlock();
        work();
        work = nullptr;
        lock.lock();
        m_busy = false;
        m_changed.notify_all();
    }
}

} // namespace platform::web
