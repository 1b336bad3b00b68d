#pragma once

#include "platform/GuardedPoster.h"
#include "platform/MainLoop.h"
#include "platform/events/EventDispatcher.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::desktop {

// The running application as the desktop sees it: its launches (invoke events), its end with an exit code,
// and whether the screen stays awake. The program makes one for the whole run.
//
// Launches wait, in order, until something listens for invoke; then each is sent in a gap between frames,
// never inside the call that added the listener.
class NativeApplication : public events::EventDispatcher {
public:
    // Launches past this many that nobody has taken yet are dropped, with a diagnostics line.
    static constexpr std::size_t maxWaitingInvokes = 16;

    // The application's object: the first one made, while it exists; null when there is none.
    [[nodiscard]] static NativeApplication* nativeApplication();
    // InvokeEventReason::OPEN_URL when the first argument is an address (it holds "://"), STANDARD otherwise.
    [[nodiscard]] static std::string_view reasonOf(const std::vector<std::string>& arguments);

    explicit NativeApplication(MainLoop& loop = MainLoop::instance());
    ~NativeApplication() override;

    // One launch with its arguments, to be sent as an invoke event.
    void invoke(std::vector<std::string> arguments);
    [[nodiscard]] std::size_t waitingInvokes() const { return m_waiting.size(); }

    // Ends the run with that code: the program stops after the frame under way, or, while a child is watched,
    // once the last one watched has ended, its frames going on meanwhile. Only the first call counts.
    void exit(int code = 0);
    // The code asked for by exit(); none while the application runs.
    [[nodiscard]] std::optional<int> exitCode() const { return m_exitCode; }
    // What the program does on exit() (stop its frames); called at once, or when set after an exit(), or once
    // no child is watched any more.
    void setExitHandler(std::function<void(int)> handler);
    // Watches a process the program started (the browser's opener) in the gaps between frames, holding none up:
    // `ended` gets its exit code (128 + the signal's number when a signal ended it) once it has ended.
    void watchChild(int child, std::function<void(int)> ended);
    [[nodiscard]] std::size_t watchedChildren() const { return m_watchedChildren; }

    // One of SystemIdleMode's texts; NORMAL at first, with the window's screen saver left as SDL sets it until a
    // mode is chosen. An unknown text is refused (false).
    [[nodiscard]] const std::string& systemIdleMode() const { return m_idleMode; }
    bool setSystemIdleMode(std::string_view mode);

    // Whether the program shows a window: addresses open in the player's browser, and the idle mode reaches
    // the window's screen saver, only then.
    [[nodiscard]] bool windowed() const { return m_windowed; }
    void setWindowed(bool windowed);

private:
    void watchForListener();
    void deliver();
    // Looks at the child in the next gap, and in each gap after it until it has ended.
    void pollChild(int child, std::function<void(int)> ended);
    void callExitHandler();
    void applyIdleMode() const;

    GuardedPoster m_poster;
    std::deque<std::vector<std::string>> m_waiting;
    bool m_deliveryPosted = false;
    std::optional<int> m_exitCode;
    std::function<void(int)> m_exitHandler;
    std::size_t m_watchedChildren = 0;
    std::string m_idleMode{"normal"};
    bool m_idleModeSet = false;
    bool m_windowed = false;
};

} // namespace platform::desktop
