#include "platform/web/PageMemory.h"

#include "platform/Clock.h"
#include "platform/system/ProcessMemory.h"
#include "platform/system/ProcessTree.h"
#include "platform/web/Browser.h"
#include "platform/web/WorkerPriority.h"

#include <utility>

namespace platform::web {

namespace {
std::size_t& limitSetting() {
    static std::size_t limit = std::size_t{5} << 28;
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

void PageMemory::watch(const std::shared_ptr<Browser>& browser) {
    stop();
    m_browser = browser;
    readLater();
}

void PageMemory::stop() {
    if (m_next) {
        m_loop.cancel(*m_next);
        m_next.reset();
    }
    m_browser.reset();
    m_processes.clear();
    m_reads = 0;
}

void PageMemory::readLater() {
    m_next = m_loop.postAt(Clock::current().getTimer() + readEveryMs, [this] {
        m_next.reset();
        const auto browser = m_browser.lock();
        if (!browser || browser->ended()) {
            return;
        }
        if (m_reads % lookUpEvery == 0) {
            m_processes = system::processTree(browser->pid());
        }
        if (m_reads++ % lookAtWorkersEvery == 0) {
            lowerWorkers(m_processes);
        }
        if (system::processMemory(m_processes, limit()) <= limit()) {
            readLater();
            return;
        }
        stop();
        // The handler ends the page and this watch with it.
        const auto over = m_over;
        over();
    });
}

} // namespace platform::web
