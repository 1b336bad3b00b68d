#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

// The one loop of the program. Platform work that finishes (downloads, timers, input, page messages) posts a
// callback, which runs in the gap before the next frame, never inside the call that started it; then the
// enter-frame listeners run. Timed callbacks (timers) run in the first gap at or after their time. While the loop
// waits for its next frame on a real clock, it serves the file descriptors watched (a browser's pipe) as they become
// readable, and while their owners have work left over, on this thread, so that what comes between frames is read and
// answered at once. A test steps frames itself with runFrame(), or runs paced frames over a VirtualClock with run().
class MainLoop {
public:
    using Callback = std::function<void()>;
    using ListenerId = std::uint64_t;
    using TimerId = std::uint64_t;
    // What a watch's owner still holds once served: texts it read and has not handed over yet (it is served
    // again at once), or output the descriptor did not take yet (served again once the descriptor takes more).
    struct Backlog {
        bool toHandOver = false;
        bool toSend = false;
    };

    // The loop the platform posts to.
    static MainLoop& instance();

    MainLoop() = default;
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;
    // Drops what is still pending while the loop is whole: what a callback holds may leave the loop as it goes.
    ~MainLoop();

    void post(Callback callback);
    // For an answer that is ready as its work starts (a file read whole by its load): posted from a callback
    // of the gap under way, it runs in that gap, after what was due, so that a chain of such answers (a list
    // of files read one after another) takes one gap instead of one each; posted anywhere else, it waits for
    // the next gap as post() does. A gap runs at most maxChainedRounds rounds of them, the rest the next gap.
    void postInGap(Callback callback);
    static constexpr int maxChainedRounds = 64;
    std::size_t pendingCallbacks() const;
    // Keeps object until the next gap, then drops this reference: for an object let go of while it may still
    // be inside one of its own calls (answering, dispatching a signal). Null is ignored.
    void releaseLater(std::shared_ptr<const void> object);

    // Runs callback in the first gap, after the posted callbacks, in which Clock::current().getTimer() has
    // reached dueMs. Callbacks due in the same gap run by due time, then in the order they were posted; one
    // posted while a gap runs waits at least for the next gap, so a repeating timer fires once per gap at most.
    TimerId postAt(double dueMs, Callback callback);
    // A timed callback that has not run yet never will; unknown or spent ids are ignored.
    void cancel(TimerId id);

    ListenerId addEnterFrame(Callback listener);
    // A listener removed while a frame is dispatched is not called any more in that frame.
    void removeEnterFrame(ListenerId id);

    // Calls `readable` whenever `fd` has something to read (or was closed) while the loop waits for a frame, and
    // whenever `backlog` tells of work left over. The owner removes it before closing `fd`; one that leaves a
    // closed descriptor watched keeps the wait busy.
    ListenerId addReadable(int fd, Callback readable, std::function<Backlog()> backlog = {});
    // A watch removed while the loop waits is not called any more in that wait.
    void removeReadable(ListenerId id);
    // Returns once Clock::current() has reached `timer`, serving the watched descriptors meanwhile; a clock that
    // jumps is not waited on.
    void waitUntil(double timer);
    // Waits for the frame after the one due at `due`, frames `period` ms apart, and returns when that one is due.
    // A watch that has something new for the next frame to show (a page's new picture) calls wake(): the frame then
    // comes at once, though no sooner than half a period before its time nor three quarters of a period after the
    // last frame began. So the frames of a stage showing an animated page meet the page's pictures, whose clock
    // never keeps step with ours, rather than catch two of them between two frames and show only the second; as
    // many frames run as before. A loop nothing wakes runs at its times.
    double waitForFrame(double due, double period);
    void wake();

    // One frame: the callbacks posted before it (those they post wait for the next gap), then the
    // enter-frame listeners registered when it started.
    void runFrame();
    // Runs frames at the frame rate, paced by Clock::current(), until stop() is called.
    void run();
    void stop();

    // Frames per second; a value that is not a positive number is ignored.
    void setFrameRate(double framesPerSecond);
    double frameRate() const;

private:
    struct Listener {
        ListenerId id;
        Callback callback;
        bool removed = false;
    };

    struct Readable {
        ListenerId id;
        int fd;
        Callback callback;
        std::function<Backlog()> backlog;
        bool removed = false;
    };

    // Waits at most `ms` real milliseconds for a watched descriptor, and serves those readable; false when it
    // could not wait on them.
    bool serveReadable(double ms);
    // waitUntil(), returning early once woken when `wakeable`.
    void wait(double timer, bool wakeable);
    void deliverGap();
    void deliverCallbacks();
    void deliverTimed();
    void deliverChained(std::vector<Callback>& chained);
    void dispatchEnterFrame();

    std::deque<Callback> m_callbacks;
    // Those posted with postInGap while a gap runs; null between gaps.
    std::vector<Callback>* m_chained = nullptr;
    std::map<std::pair<double, TimerId>, Callback> m_timed;
    std::unordered_map<TimerId, double> m_timedDue;
    TimerId m_nextTimerId = 1;
    std::vector<std::shared_ptr<Listener>> m_listeners;
    std::vector<std::shared_ptr<Readable>> m_readables;
    // Those of the frame being dispatched.
    std::vector<std::shared_ptr<Listener>> m_frameListeners;
    bool m_dispatching = false;
    ListenerId m_nextId = 1;
    double m_frameRate = 60;
    bool m_running = false;
    // When the last frame began, and whether something came meanwhile for the next one to show.
    double m_frameStarted = 0;
    bool m_woken = false;
};

} // namespace platform
