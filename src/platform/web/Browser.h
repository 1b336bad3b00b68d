#pragma once

#include "platform/MainLoop.h"
#include "platform/system/ProcessorWait.h"
#include "platform/web/BrowserProcess.h"
#include "platform/web/DevToolsMessage.h"
#include "platform/web/DevToolsPipe.h"
#include "platform/web/Fwd.h"
#include "platform/web/HeldUpWatch.h"

#include <nlohmann/json.hpp>

#include <sys/types.h>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform::web {

// A running web browser and its DevTools connection, served once a frame by a loop and as its messages come
// while the loop waits for a frame: commands go out with an id each, the answer to one goes to the handler given
// with it, and events go to every listener. Answers and events are handed over during the loop's enter-frame
// dispatch or its wait between frames, never inside a frame's callbacks; what the handlers send goes out at once.
// Events no listener takes are dropped before they are read. When the browser ends (it crashed, was killed, or left a
// command to itself that someone awaits unanswered past the answer limit), everything it started is killed, its profile
// folder removed, and the listeners are told. A page's session that leaves commands unanswered is the page's own fault
// (its script spins), which its owner watches (PageWatch): the browser itself is asked then whether it still
// answers. Its pages may not download files: the browser refuses every download, and the first try is logged. Every
// target the browser makes waits for a word before it runs: the pages made by createPage are let go at once; every
// other page (a window a page opened, with an opener or without) and the workers that outlive a page are handed to
// the listeners as `Target.attachedToTarget` events. The browser asks about every document too: those of the pages it
// holds are refused there, even a first one the page's own check never sees (a page opened by a click with a modifier
// key starts loading at once), and handed to the listeners as `Fetch.requestPaused` events without a session, so
// that the owner learns where its window was going; the others are left to the pages' own checks.
// A browser that falls behind (its pipe unread, or a question it answers at once left waiting) is a page's fault when
// one floods it now: each page's messages are counted as they come (MessageBudget), and a page past its budget, or
// that one, is overrun rather than the browser ended.
class Browser : public std::enable_shared_from_this<Browser> {
public:
    using Answer = std::function<void(const DevToolsMessage&)>;
    // The event of a target the browser holds until told, for the listeners that own what it belongs to.
    static constexpr std::string_view attachedEvent = "Target.attachedToTarget";
    // Our event, for the listeners that take the session's requests, of a request the browser told of in a message
    // too long to be read (a body larger than a message may be), which was failed and counted against its page:
    // its "url" and the message's "bytes".
    static constexpr std::string_view tooLongEvent = "Fetch.requestTooLong";

    class Listener {
    public:
        // Whether the listener wants events of `method` from the session `sessionId` (empty: the browser's own);
        // it is handed only those.
        virtual bool takesEvent(std::string_view method, std::string_view sessionId) const = 0;
        virtual void onBrowserEvent(const DevToolsMessage& event) = 0;
        // `started` is false when the browser never answered: it failed to start.
        virtual void onBrowserEnded(bool started) = 0;
        // A window followed on the browser's private display changed (DisplayConnection::follow).
        virtual void onDisplayChanged() {}

    protected:
        ~Listener() = default;
    };

    // A browser that leaves a command unanswered this long of real time, but for the time a busy machine held
    // its processes up (heldUp), has stopped, or, before its first answer, failed to start. Runs that cannot wait
    // so long (tests) set a shorter one.
    static std::chrono::milliseconds answerLimit();
    static void setAnswerLimit(std::chrono::milliseconds limit);

    // Whether browsers can be started: the program is there and none of it failed to start. The first time it
    // finds that they cannot, it says why in one diagnostic line.
    static bool available();
    // A browser of its own for one page, on its private display, or headless; null when it could not be started
    // (said in a diagnostic line). It ends with its last owner.
    static std::shared_ptr<Browser> start(MainLoop& loop);

    // What a start makes before the browser is made of it: its process and origin server, or why not.
    struct Parts {
        Parts();
        Parts(Parts&&) noexcept;
        Parts& operator=(Parts&&) noexcept;
        ~Parts();
        std::unique_ptr<BrowserProcess> process;
        std::unique_ptr<OriginServer> origin;
        std::string reason;
        std::string originReason;
    };
    // The slow part of a start (a display started, a profile made, the program run), for the life thread: it
    // writes no line.
    static Parts prepare();
    // The browser made of them on the loop's thread, with the lines a start says; null when it did not start.
    static std::shared_ptr<Browser> make(MainLoop& loop, Parts parts);

    ~Browser();
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    // A command to the browser, or to the page session `sessionId`. The answer is handed to `answer`, unless
    // the browser ended first or `owner` called forget() before.
    void send(std::string_view method, nlohmann::json params = nlohmann::json::object(),
              const std::string& sessionId = {}, const void* owner = nullptr, Answer answer = {});
    void forget(const void* owner);
    // Makes the first page of the browser context `contextId` (`Target.createTarget`, its window's bounds given in
    // `window`), let go as it starts: its owner attaches it and sets its checks before it loads anything.
    void createPage(const std::string& contextId, const void* owner, Answer answer,
                    const nlohmann::json& window = nlohmann::json::object());
    // The messages of the browser context `contextId`'s targets, and of every target they make, count against
    // `budget` until forgotten; a page over it, or to blame when the browser falls behind, is overrun.
    void account(MessageBudget& budget, const std::string& contextId);
    void unaccount(const MessageBudget& budget);
    // A listener stays registered until removed or the browser ended.
    void addListener(Listener* listener);
    void removeListener(Listener* listener);

    [[nodiscard]] bool ended() const { return m_ended; }
    // The server the browser reads the application's origin from; null when it could not start or the browser
    // has ended.
    [[nodiscard]] OriginServer* originServer() const { return m_origin.get(); }
    [[nodiscard]] pid_t pid() const { return m_pid; }
    // The private display its pages are drawn on; none when it runs headless.
    [[nodiscard]] std::weak_ptr<DisplayConnection> display() const { return m_display; }
    // How long a busy machine has held the browser's processes up in all, counted while some command waited
    // long for its answer: the time a limit on the browser does not count. A limit on a page's answers does not count
    // only the part other processes explain, as the page's own workers may hold it up.
    [[nodiscard]] system::ProcessorWait::Held heldUp() const { return m_heldUp; }
    // The same, read afresh while a command waits long (unless it was just read): for a limit the last reading
    // finds reached, as that reading may be half a second old.
    system::ProcessorWait::Held heldUpNow();

private:
    // A command someone awaits, until its answer.
    struct Pending {
        const void* owner;
        std::string sessionId;
        Answer answer;
        std::chrono::steady_clock::time_point sentAt;
        std::chrono::steady_clock::duration heldUpAtSend;
    };

    static void markFailed(const std::string& reason);
    Browser(MainLoop& loop, std::unique_ptr<BrowserProcess> process, std::unique_ptr<OriginServer> origin);

    void serve();
    void receive(std::string_view text);
    // A message too long to be read, of which only its start and end were kept.
    void skipped(std::string_view head, std::string_view tail, std::size_t bytes);
    void tellListeners(const DevToolsMessage& message);
    void tellEach(const std::function<void(Listener&)>& tell);
    bool anyoneTakes(std::string_view method, std::string_view sessionId) const;
    // Counts a message of a page's session; false when its page is over budget and the message is to be dropped.
    bool charge(std::string_view sessionId, std::string_view method, std::size_t bytes);
    // Whether the text is the answer to a decision on a request held for the check, which goes with the request.
    bool decided(const std::optional<std::string_view>& method, std::string_view text);
    // Asks the browser whether it answers, unless it was asked of late.
    void probe(std::chrono::steady_clock::time_point now);
    // The sessions a target attaches count against its page's budget, until they detach.
    void noteSession(const DevToolsMessage& event);
    // Overruns the pages over their budget, or the one to blame when the browser or the pipe is late.
    void judgeBudgets(std::chrono::steady_clock::time_point now);
    // How far the pipe or the browser's answer to a probe is behind.
    std::chrono::steady_clock::duration lateness(std::chrono::steady_clock::time_point now) const;
    // Lets a page made by createPage run; false for other targets.
    bool releaseOwnPage(const DevToolsMessage& event);
    // Whether the listeners are to hear of a document the browser asked about: one of a page it holds, refused.
    bool refuseHeldDocument(const DevToolsMessage& event);
    void checkAnswers(std::chrono::steady_clock::time_point now);
    // How long the command has waited at `now` while the loop served the browser.
    std::chrono::steady_clock::duration waited(const Pending& pending, std::chrono::steady_clock::time_point now) const;
    // That time, but for the time the browser's processes were held up meanwhile.
    std::chrono::steady_clock::duration silence(const Pending& pending,
                                                std::chrono::steady_clock::time_point now) const;
    // Adds to heldUp what the watch read while a command has waited long; with `every` shorter than the watch's
    // own, it reads them now if its last reading is that old.
    void noteHeldUp(std::chrono::steady_clock::time_point now, std::chrono::steady_clock::duration every);
    void onDownload();
    // Whether its private display is gone; `askNow` reads the connection first, which may find it so.
    bool displayLost(bool askNow);
    void noteAnswered();
    // Gives its process and origin server to the life thread to end, its display's connection closed here first.
    void handOverEnd();
    // `started`: it had answered, or ended for want of its display or by another program's signal rather than by
    // a fault of the program's.
    void finish(const std::string& how, bool started);

    MainLoop& m_loop;
    // Ended on the life thread, with the origin server, once the browser ends or goes.
    std::unique_ptr<BrowserProcess> m_process;
    pid_t m_pid;
    std::weak_ptr<DisplayConnection> m_display;
    std::unique_ptr<OriginServer> m_origin;
    DevToolsPipe m_pipe;
    MainLoop::ListenerId m_frameListener;
    MainLoop::ListenerId m_pipeListener;
    std::unique_ptr<DisplayWatch> m_displayWatch;
    std::chrono::steady_clock::time_point m_lastServe;
    std::chrono::steady_clock::time_point m_servingSince;
    bool m_answered = false;
    bool m_downloadLogged = false;
    // Whether the browser has been asked whether it answers, and not yet answered.
    bool m_probing = false;
    std::chrono::steady_clock::time_point m_probedAt;
    bool m_ended = false;
    std::int64_t m_nextId = 1;
    std::map<std::int64_t, Pending> m_pending;
    // Our decisions on requests not yet answered, by command, with their session.
    std::map<std::int64_t, std::string> m_decisions;
    std::vector<Listener*> m_listeners;
    // The contexts whose page createPage asked for and the browser has not yet announced. Known before the command
    // goes, as the browser may announce the page before it answers; a page of such a context is the asked one, as
    // nothing else can have made a page in it yet.
    std::multiset<std::string> m_pagesAsked;
    // The pages held for the listeners, by target, until they are gone.
    std::set<std::string> m_heldPages;
    // The pages' budgets, and what counts against each: their browser contexts and the sessions of their targets.
    std::vector<MessageBudget*> m_budgets;
    std::map<std::string, MessageBudget*, std::less<>> m_contextBudgets;
    std::map<std::string, MessageBudget*, std::less<>> m_sessionBudgets;
    // Since when the pipe has been closed while the process had not yet ended, if it has.
    std::optional<std::chrono::steady_clock::time_point> m_pipeClosedAt;
    // Since when the pipe has had more than was read, if it has.
    std::optional<std::chrono::steady_clock::time_point> m_behindSince;
    HeldUpWatch m_heldUpWatch;
    system::ProcessorWait::Held m_heldUp{};
};

} // namespace platform::web
