#include "platform/MainLoop.h"

#include "platform/Clock.h"

#include <poll.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <utility>

namespace platform {

MainLoop& MainLoop::instance() {
    static MainLoop loop;
    return loop;
}

MainLoop::~MainLoop() {
    // Dropping a callback may post or cancel another one, or leave the frames.
    while (!m_callbacks.empty() || !m_timed.empty()) {
        const auto callbacks = std::exchange(m_callbacks, {});
        const auto timed = std::exchange(m_timed, {});
        m_timedDue.clear();
    }
}

void MainLoop::post(Callback callback) {
    m_callbacks.push_back(std::move(callback));
}

void MainLoop::postInGap(Callback callback) {
    if (m_chained != nullptr) {
        m_chained->push_back(std::move(callback));
    } else {
        post(std::move(callback));
    }
}

std::size_t MainLoop::pendingCallbacks() const {
    return m_callbacks.size();
}

void MainLoop::releaseLater(std::shared_ptr<const void> object) {
    if (object != nullptr) {
        post([object = std::move(object)] {});
    }
}

MainLoop::TimerId MainLoop::postAt(double dueMs, Callback callback) {
    const TimerId id = m_nextTimerId++;
    m_timed.emplace(std::make_pair(dueMs, id), std::move(callback));
    m_timedDue.emplace(id, dueMs);
    return id;
}

void MainLoop::cancel(TimerId id) {
    const auto found = m_timedDue.find(id);
    if (found != m_timedDue.end()) {
        m_timed.erase({found->second, id});
        m_timedDue.erase(found);
    }
}

MainLoop::ListenerId MainLoop::addEnterFrame(Callback listener) {
    ListenerId id = m_nextId++;
    m_listeners.push_back(std::make_shared<Listener>(Listener{id, std::move(listener)}));
    return id;
}

void MainLoop::removeEnterFrame(ListenerId id) {
    auto found =
        std::find_if(m_listeners.begin(), m_listeners.end(), [id](const auto& listener) { return listener->id == id; });
    if (found != m_listeners.end()) {
        (*found)->removed = true;
        m_listeners.erase(found);
    }
}

MainLoop::ListenerId MainLoop::addReadable(int fd, Callback readable, std::function<Backlog()> backlog) {
    const ListenerId id = m_nextId++;
    m_readables.push_back(std::make_shared<Readable>(Readable{id, fd, std::move(readable), std::move(backlog)}));
    return id;
}

void MainLoop::removeReadable(ListenerId id) {
    const auto found =
        std::find_if(m_readables.begin(), m_readables.end(), [id](const auto& readable) { return readable->id == id; });
    if (found != m_readables.end()) {
        (*found)->removed = true;
        m_readables.erase(found);
    }
}

void MainLoop::waitUntil(double timer) {
    wait(timer, false);
}

double MainLoop::waitForFrame(double due, double period) {
    // A late frame does not make the following ones race to catch up.
    const double next = std::max(due + period, static_cast<double>(Clock::current().getTimer()));
    // Only a wait on a real clock, serving watches, can be woken.
    if (!m_readables.empty() && Clock::current().realMsUntil(next)) {
        wait(std::min(next, std::max(next - 0.5 * period, m_frameStarted + 0.75 * period)), false);
    }
    wait(next, true);
    m_woken = false;
    return next;
}

void MainLoop::wake() {
    m_woken = true;
}

void MainLoop::wait(double timer, bool wakeable) {
    auto& clock = Clock::current();
    for (;;) {
        const auto left = clock.realMsUntil(timer);
        if (!left || m_readables.empty()) {
            clock.waitUntil(timer);
            return;
        }
        if (*left <= 0 || (wakeable && m_woken)) {
            return;
        }
        if (!serveReadable(*left)) {
            clock.waitUntil(timer);
            return;
        }
    }
}

bool MainLoop::serveReadable(double ms) {
    // The watches of this wait; the shared pointers keep one alive while it removes itself.
    const auto watched = m_readables;
    std::vector<pollfd> fds;
    std::vector<bool> handOver;
    fds.reserve(watched.size());
    handOver.reserve(watched.size());
    for (const auto& readable : watched) {
        const Backlog backlog = readable->backlog ? readable->backlog() : Backlog{};
        fds.push_back({readable->fd, static_cast<short>(POLLIN | (backlog.toSend ? POLLOUT : 0)), 0});
        handOver.push_back(backlog.toHandOver);
    }
    const bool busy = std::find(handOver.begin(), handOver.end(), true) != handOver.end();
    const auto ns = busy ? 0LL : static_cast<long long>(ms * 1e6);
    const timespec timeout{static_cast<std::time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    const int ready = ::ppoll(fds.data(), fds.size(), &timeout, nullptr);
    if (ready < 0) {
        return errno == EINTR;
    }
    for (std::size_t index = 0; index < fds.size(); ++index) {
        if ((fds[index].revents != 0 || handOver[index]) && !watched[index]->removed) {
            watched[index]->callback();
        }
    }
    return true;
}

void MainLoop::runFrame() {
    m_frameStarted = Clock::current().getTimer();
    deliverGap();
    dispatchEnterFrame();
}

void MainLoop::deliverGap() {
    // A frame run from a callback of this gap has a gap of its own; the outer one is put back whatever
    // leaves this one.
    struct Scope {
        std::vector<Callback>*& slot;
        std::vector<Callback>* outer;
        ~Scope() { slot = outer; }
    };
    std::vector<Callback> chained;
    const Scope scope{m_chained, std::exchange(m_chained, &chained)};
    deliverCallbacks();
    deliverTimed();
    deliverChained(chained);
}

void MainLoop::deliverChained(std::vector<Callback>& chained) {
    for (int round = 0; round < maxChainedRounds && !chained.empty(); ++round) {
        for (auto& callback : std::exchange(chained, {})) {
            callback();
        }
    }
    // A chain that goes on and on leaves the frames running.
    for (auto& callback : chained) {
        m_callbacks.push_back(std::move(callback));
    }
}

void MainLoop::deliverCallbacks() {
    // Even an empty deque allocates: most frames have nothing posted.
    if (m_callbacks.empty()) {
        return;
    }
    std::deque<Callback> due;
    due.swap(m_callbacks);
    for (auto& callback : due) {
        callback();
    }
}

void MainLoop::deliverTimed() {
    const TimerId postedBefore = m_nextTimerId;
    const double now = Clock::current().getTimer();
    // Callbacks may post and cancel others, so the search starts afresh after each one.
    for (;;) {
        auto due = m_timed.begin();
        while (due != m_timed.end() && due->first.first <= now && due->first.second >= postedBefore) {
            ++due;
        }
        if (due == m_timed.end() || due->first.first > now) {
            return;
        }
        Callback callback = std::move(due->second);
        m_timedDue.erase(due->first.second);
        m_timed.erase(due);
        callback();
    }
}

void MainLoop::dispatchEnterFrame() {
    // The listeners of this frame, in a list kept from frame to frame (a listener that runs a frame itself
    // gets one of its own); the shared pointers keep a listener alive while it removes itself.
    const bool outermost = !m_dispatching;
    std::vector<std::shared_ptr<Listener>> nested;
    auto& listeners = outermost ? m_frameListeners : nested;
    listeners = m_listeners;
    m_dispatching = true;
    for (const auto& listener : listeners) {
        if (!listener->removed) {
            listener->callback();
        }
    }
    if (outermost) {
        m_dispatching = false;
        listeners.clear();
    }
}

void MainLoop::run() {
    m_running = true;
    double next = Clock::current().getTimer();
    while (m_running) {
        runFrame();
        if (!m_running) {
            break;
        }
        next = waitForFrame(next, 1000.0 / m_frameRate);
    }
}

void MainLoop::stop() {
    m_running = false;
}

void MainLoop::setFrameRate(double framesPerSecond) {
    if (std::isfinite(framesPerSecond) && framesPerSecond > 0) {
        m_frameRate = framesPerSecond;
    }
}

double MainLoop::frameRate() const {
    return m_frameRate;
}

} // namespace platform
