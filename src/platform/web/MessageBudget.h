#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace platform::web {

// What one page makes the browser send: the messages of its session and of the frames, windows and workers it made
// (their events, and the answers to what they made us ask), counted as they come, before any is read. Each costs
// the browser work and a place in the one pipe every page's answers share, so a page's messages are its own to
// answer for: a page past the budget is overrun, and so is the one that sent the most of late (at least
// `blameFloor`) when the browser or the pipe falls behind.
class MessageBudget {
public:
    using Clock = std::chrono::steady_clock;

    // Messages of one page within `window` at most, and their bytes.
    static constexpr std::chrono::seconds window{5};
    static constexpr std::size_t maxMessages = 1500;
    static constexpr std::size_t maxBytes = std::size_t{64} << 20;
    // Messages within `blameWindow` below which a page is not to blame when the browser falls behind.
    static constexpr std::chrono::seconds blameWindow{10};
    static constexpr std::size_t blameFloor = 500;

    // `overrun` is called by the browser once the page is over its budget, or to blame; it closes the page.
    explicit MessageBudget(std::function<void()> overrun);

    // Counts a message of `bytes` at `now`.
    void count(Clock::time_point now, std::size_t bytes);
    // Past its budget: the page's messages are dropped unread until it closes.
    [[nodiscard]] bool exceeded() const { return m_exceeded; }
    // The messages within blameWindow of `now`.
    [[nodiscard]] std::size_t recent(Clock::time_point now) const;
    void overrun();
    // Forgets the counts, for the page's next opening.
    void reset();

private:
    struct Second {
        std::int64_t at = -1;
        std::size_t messages = 0;
        std::size_t bytes = 0;
    };

    static std::int64_t secondOf(Clock::time_point time);

    std::function<void()> m_overrun;
    // The last seconds, each in the place of its number modulo their count.
    std::array<Second, static_cast<std::size_t>(blameWindow.count())> m_seconds{};
    bool m_exceeded = false;
};

} // namespace platform::web
