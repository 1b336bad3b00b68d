#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace platform::web {

// What one page makes the browser send: the messages of its session and of the frames, windows and workers it made
// (their events, and the answers to what they made us ask), counted as they come, before any is read. Each costs
// the browser work and a place in the one pipe every page's answers share, so a page answers for what it sends
// beyond what an honest page of its kind needs, each kind against an allowance of its own:
// - a request held for our check is the work of the page's own content, which an honest page asks by the hundred
//   as it opens (a gallery's pictures): a large burst, then a steady rate; our decision's answer goes with it;
// - a change of its history (a state pushed or replaced, a fragment, a step through it) in any of its frames, which
//   the browser's own process takes at a cost that grows with the page's frames: a burst below the one the browser
//   itself allows a frame, so that a page that floods it is caught while the browser still lets its answers
//   through (the guard script holds most pages to less, and tells of a flood first; this catches what it cannot
//   count);
// - a navigation a document asks for, which the browser tells twice (scheduled, then cleared) before the page's
//   script hears of it: only its bytes count, as a page asking one address without end would otherwise be closed
//   for what its navigation script already holds to an allowance;
// - any other message, and the bytes of them all, within a window.
// A page past any of them is overrun, and so is the one that sends the most other messages now (at least
// `blameFloor` within `blameWindow`) when the browser or the pipe falls behind.
class MessageBudget {
public:
    using Clock = std::chrono::steady_clock;

    enum class Kind { message, request, historyChange, navigationAsked };

    // Other messages of one page within `window` at most, and the bytes of all its messages.
    static constexpr std::chrono::seconds window{5};
    static constexpr std::size_t maxMessages = 1500;
    static constexpr std::size_t maxBytes = std::size_t{64} << 20;
    // Requests at once, and a second after that.
    static constexpr double requestBurst = 1500;
    static constexpr double requestsPerSecond = 50;
    // History changes at once, and a second after that: the browser lets a frame make 200 in 10 s.
    static constexpr double historyBurst = 150;
    static constexpr double historyChangesPerSecond = 15;
    // Other messages within `blameWindow` below which a page is not to blame when the browser falls behind.
    static constexpr std::chrono::seconds blameWindow{2};
    static constexpr std::size_t blameFloor = 600;

    // The part of the allowances above each page has: 1 at first; tests on a machine too busy for their pages to
    // flood at full speed set less.
    static double share();
    static void setShare(double share);

    // The kind of an event of the browser by its name; answers are other messages.
    static Kind kindOf(std::string_view method);

    // `overrun` is called by the browser once the page is over its budget, or to blame; it closes the page.
    explicit MessageBudget(std::function<void()> overrun);

    // Counts a message of `bytes` at `now`.
    void count(Clock::time_point now, std::size_t bytes, Kind kind = Kind::message);
    // Past its budget: the page's messages are dropped unread until it closes.
    [[nodiscard]] bool exceeded() const { return m_exceeded; }
    // The other messages and history changes within blameWindow of `now`.
    [[nodiscard]] std::size_t recent(Clock::time_point now) const;
    void overrun();
    // Forgets the counts, for the page's next opening.
    void reset();

private:
    // A burst at once, then a steady rate: what is left of it, as of a time.
    struct Allowance {
        Allowance(double burst, double perSecond) : burst(burst), perSecond(perSecond), left(burst) {}
        // Takes one; false when none was left.
        bool take(Clock::time_point now);

        double burst;
        double perSecond;
        double left;
        std::optional<Clock::time_point> at;
    };
    struct Slot {
        std::int64_t at = -1;
        std::size_t messages = 0;
        std::size_t bytes = 0;
    };
    static constexpr std::chrono::milliseconds slotLength{250};

    static std::int64_t slotOf(Clock::time_point time);
    // The messages and bytes of the slots within `span` of `now`.
    [[nodiscard]] Slot sum(Clock::time_point now, std::chrono::milliseconds span) const;

    std::function<void()> m_overrun;
    // The last slots of time, each in the place of its number modulo their count.
    std::array<Slot, static_cast<std::size_t>(window / slotLength)> m_slots{};
    Allowance m_requests{requestBurst * share(), requestsPerSecond* share()};
    Allowance m_history{historyBurst * share(), historyChangesPerSecond* share()};
    bool m_exceeded = false;
};

} // namespace platform::web
