#include "platform/desktop/NativeApplication.h"

#include "platform/Diagnostics.h"
#include "platform/desktop/InvokeEventReason.h"
#include "platform/desktop/SystemIdleMode.h"
#include "platform/ecma/FormatText.h"
#include "platform/events/InvokeEvent.h"
#include "platform/system/SdlLibrary.h"

#include <SDL.h>

#include <sys/wait.h>
#include <cerrno>
#include <utility>

namespace platform::desktop {

namespace {
NativeApplication*& first() {
    static NativeApplication* application = nullptr;
    return application;
}
} // namespace

NativeApplication* NativeApplication::nativeApplication() {
    return first();
}

std::string_view NativeApplication::reasonOf(const std::vector<std::string>& arguments) {
    if (!arguments.empty() && arguments.front().find("://") != std::string::npos) {
        return InvokeEventReason::OPEN_URL;
    }
    return InvokeEventReason::STANDARD;
}

NativeApplication::NativeApplication(MainLoop& loop) : m_poster(loop) {
    if (first() == nullptr) {
        first() = this;
    }
}

NativeApplication::~NativeApplication() {
    if (first() == this) {
        first() = nullptr;
    }
}

void NativeApplication::invoke(std::vector<std::string> arguments) {
    if (m_waiting.size() >= maxWaitingInvokes) {
        Diagnostics::write(
            "warning",
            ecma::formatText("a launch was dropped: {} launches already wait for an invoke listener", m_waiting.size()),
            "invoke");
        return;
    }
    m_waiting.push_back(std::move(arguments));
    watchForListener();
}

// Listeners come and go during frames, so the check runs in each gap between frames while launches wait:
// a listener added during a frame gets the launches in the gap right after it.
void NativeApplication::watchForListener() {
    if (m_deliveryPosted) {
        return;
    }
    m_deliveryPosted = true;
    m_poster.post([this] {
        m_deliveryPosted = false;
        deliver();
    });
}

void NativeApplication::deliver() {
    const auto presence = this->presence();
    while (!m_waiting.empty() && hasEventListener(events::InvokeEvent::INVOKE)) {
        std::vector<std::string> arguments = std::move(m_waiting.front());
        m_waiting.pop_front();
        std::string reason(reasonOf(arguments));
        events::InvokeEvent event(std::move(reason), std::move(arguments));
        dispatchEvent(event);
        if (presence.expired()) {
            return;
        }
    }
    if (!m_waiting.empty()) {
        watchForListener();
    }
}

void NativeApplication::exit(int code) {
    if (m_exitCode) {
        return;
    }
    m_exitCode = code;
    callExitHandler();
}

void NativeApplication::setExitHandler(std::function<void(int)> handler) {
    m_exitHandler = std::move(handler);
    callExitHandler();
}

void NativeApplication::callExitHandler() {
    if (m_exitCode && m_exitHandler && m_watchedChildren == 0) {
        m_exitHandler(*m_exitCode);
    }
}

void NativeApplication::watchChild(int child, std::function<void(int)> ended) {
    ++m_watchedChildren;
    pollChild(child, std::move(ended));
}

void NativeApplication::pollChild(int child, std::function<void(int)> ended) {
    m_poster.post([this, child, ended = std::move(ended)]() mutable {
        int status = 0;
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == 0 || (done < 0 && errno == EINTR)) {
            pollChild(child, std::move(ended));
            return;
        }
        // A child that cannot be waited for any more has left nothing to wait for.
        if (done == child) {
            ended(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        }
        --m_watchedChildren;
        callExitHandler();
    });
}

bool NativeApplication::setSystemIdleMode(std::string_view mode) {
    if (mode != SystemIdleMode::KEEP_AWAKE && mode != SystemIdleMode::NORMAL) {
        return false;
    }
    m_idleMode = mode;
    m_idleModeSet = true;
    applyIdleMode();
    return true;
}

void NativeApplication::setWindowed(bool windowed) {
    m_windowed = windowed;
    applyIdleMode();
}

// Until a mode is set the window keeps SDL's own choice.
void NativeApplication::applyIdleMode() const {
    if (!m_idleModeSet || !m_windowed) {
        return;
    }
    const system::SdlLibrary* sdl = system::SdlLibrary::get();
    if (sdl == nullptr || sdl->WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    if (m_idleMode == SystemIdleMode::KEEP_AWAKE) {
        sdl->DisableScreenSaver();
    } else {
        sdl->EnableScreenSaver();
    }
}

} // namespace platform::desktop
