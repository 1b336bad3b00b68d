/*
 * Watches how much memory the processes of a page's browser hold and calls a handler once when
 * they pass a limit. A reading thread does the measuring and sets a flag in a shared Reading; a
 * timer on the main loop looks at that flag, so the handler runs on the loop's thread and never on
 * the reader's. watch() starts both and stop() ends both, and passing the limit or the browser's
 * end stops the watch as well.
 */
#include "platform/web/PageMemory.h"

#include "platform/Clock.h"
#include "platform/system/ProcessMemory.h"
#include "platform/system/ProcessTree.h"
#include "platform/web/Browser.h"
#include "platform/web/LifeThread.h"
#include "platform/web/WorkerPriority.h"

#include <chrono>
#include <utility>
#include <vector>

namespace platform::web {

namespace {
// Set by tests, read by the reading threads.
std::atomic<std::size_t>& limitSetting() {
    // 5 x 2^28 is 1,342,177,280 bytes. It is atomic because it can be set while a reading thread
    // compares against it; a running watch sees a new value at its next reading.
    static std::atomic<std::size_t> limit = std::size_t{5} << 28;
    return limit;
}
} // namespace

std::size_t PageMemory::limit() {
    return limitSetting();
}

void PageMemory::setLimit(std::size_t bytes) {
    limitSetting() = bytes;
}

PageMemory::PageMemory(MainLoop& loop, std::function<void()> over) : m_loop(loop), m_over(std::move(over)) {}

PageMemory::~PageMemory() {
    stop();
}

// Each watch gets a fresh Reading, so a reader of an earlier watch that is still finishing cannot
// set this one's flag.
void PageMemory::watch(const std::shared_ptr<Browser>& browser) {
    stop();
    m_browser = browser;
    m_reading = std::make_shared<Reading>();
    // The thread holds its own share of the Reading and a copy of the pid, and never `this`,
    // because it may still run after this object is gone.
    m_reader = std::jthread([reading = m_reading, pid = browser->pid()](const std::stop_token& stopping) {
        read(stopping, pid, *reading);
    });
    lookLater();
}

void PageMemory::stop() {
    // The timer's function uses `this`, so it must be cancelled before the object goes away.
    if (m_next) {
        m_loop.cancel(*m_next);
        m_next.reset();
    }
    // A reading under way may take a few milliseconds on a busy machine.
    LifeThread::instance().join(std::move(m_reader));
    // Drops only this side's share; a reader still at work keeps the Reading alive through its
    // own.
    m_reading.reset();
    m_browser.reset();
}

void PageMemory::read(const std::stop_token& stopping, pid_t browser, Reading& reading) {
    std::vector<pid_t> processes;
    // Pass 0 does both lookups, so the list is filled before its first use. At 250 ms a pass the
    // list is renewed about every 2 s and the workers lowered about every second; a process
    // started in between is counted from the next renewal.
    for (int reads = 0; !stopping.stop_requested(); ++reads) {
        if (reads % lookUpEvery == 0) {
            processes = system::processTree(browser);
        }
        if (reads % lookAtWorkersEvery == 0) {
            lowerWorkers(processes);
        }
        if (system::processMemory(processes, limit()) > limit()) {
            // The flag is never cleared, so the reader can end here and the main loop still finds
            // it set at its next look.
            reading.pastLimit = true;
            return;
        }
        std::unique_lock lock(reading.pause);
        // The condition is always false, so only the time running out or a stop request ends the
        // wait; a stop need not sit out the 250 ms.
        reading.stopped.wait_for(lock, stopping, std::chrono::duration<double, std::milli>(readEveryMs),
                                 [] { return false; });
    }
}

void PageMemory::lookLater() {
    m_next = m_loop.postAt(Clock::current().getTimer() + readEveryMs, [this] {
        // This timer has fired, so its id is forgotten first; stop() below would otherwise cancel
        // a timer that is no longer pending.
        m_next.reset();
        // Held weakly, so that watching does not keep the browser alive.
        const auto browser = m_browser.lock();
        if (!browser || browser->ended()) {
            stop();
            return;
        }
        if (!m_reading->pastLimit) {
            lookLater();
            return;
        }
        stop();
        // The handler ends the page and this watch with it.
        const auto over = m_over;
        // Runs from a copy, since m_over may be destroyed during the call; no member may be
        // touched after it.
        over();
    });
}

} // namespace platform::web
