#include "platform/web/BrowserStart.h"

#include "platform/crypto/CertificateLibrary.h"
#include "platform/web/BrowserProcess.h"
#include "platform/web/LifeThread.h"
#include "platform/web/OriginServer.h"

#include <sys/eventfd.h>
#include <unistd.h>
#include <cstdint>
#include <utility>

namespace platform::web {

BrowserStart::BrowserStart(MainLoop& loop, Done done) : m_loop(loop), m_done(std::move(done)) {
    if (!Browser::available()) {
        // Told as a start would be: never inside the call that asked.
        m_available = false;
        m_handover->parts.emplace();
        m_frameListener = m_loop.addEnterFrame([this] { collect(); });
        return;
    }
    m_handover->wake = FileDescriptor(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    LifeThread::instance().run([handover = m_handover] {
        Browser::Parts parts = Browser::prepare();
        // The keys of its origin were made here: the TLS library's state for this thread goes now rather than
        // stay with a thread that a forked copy of the program (a test's) would find gone, its memory lost.
        if (const auto* certificates = crypto::CertificateLibrary::get()) {
            certificates->thread_stop();
        }
        std::lock_guard lock(handover->mutex);
        if (handover->abandoned) {
            return; // what was made ends here, on this thread
        }
        handover->parts = std::move(parts);
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(handover->wake.get(), &one, sizeof one);
    });
    // Read as soon as the loop waits for its next frame, and at the latest at that frame.
    m_frameListener = m_loop.addEnterFrame([this] { collect(); });
    if (m_handover->wake.valid()) {
        m_wakeListener = m_loop.addReadable(m_handover->wake.get(), [this] { collect(); });
    }
}

BrowserStart::~BrowserStart() {
    stopWatching();
    std::optional<Browser::Parts> parts;
    {
        std::lock_guard lock(m_handover->mutex);
        m_handover->abandoned = true;
        parts = std::move(m_handover->parts);
    }
    if (parts) {
        LifeThread::instance().release(std::move(parts->process));
        LifeThread::instance().release(std::move(parts->origin));
    }
}

void BrowserStart::stopWatching() {
    if (m_frameListener) {
        m_loop.removeEnterFrame(*m_frameListener);
        m_frameListener.reset();
    }
    if (m_wakeListener) {
        m_loop.removeReadable(*m_wakeListener);
        m_wakeListener.reset();
    }
}

void BrowserStart::collect() {
    std::optional<Browser::Parts> parts;
    {
        std::lock_guard lock(m_handover->mutex);
        parts = std::exchange(m_handover->parts, std::nullopt);
    }
    if (!parts) {
        return;
    }
    stopWatching();
    auto browser = m_available ? Browser::make(m_loop, std::move(*parts)) : nullptr;
    // The owner may let go of this start as it is told.
    const Done done = std::move(m_done);
    done(std::move(browser));
}

} // namespace platform::web
