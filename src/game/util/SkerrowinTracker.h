#pragma once

#include "game/tracker/Tracker.h"
#include "platform/MainLoop.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace util {

// The game's tracker: statements reach the tracker page only once the player is logged in to the learning
// platform and tracking has started (lazyConnect). What the game reports before that (the game's start is
// reported while the login is on its way) waits, oldest first and at most maxWaiting reports, and goes out in
// order once the start succeeds; a failed login or start drops it with one log line, and the tracker then
// stays unconnected for the run. What the page was sent is kept until a flush the page answers with success has
// sent it on: a page opened again (its browser ended) holds none of it, so the player is logged in and tracking
// started again, and it goes out again first, then what came meanwhile.
class SkerrowinTracker : public tracker::Tracker {
public:
    static constexpr std::size_t maxWaiting = 512;

    explicit SkerrowinTracker(platform::MainLoop& loop = platform::MainLoop::instance());

    void flush(Callback callback) override;
    void addExtension(std::string_view key, const std::optional<std::string>& value) override;
    void actionTrace(std::string_view verb, std::string_view targetType, std::string_view targetId) override;
    void onImplReady(bool success) override;
    void onImplReopened() override;

    void started(const Callback& callback, const nlohmann::ordered_json& data, bool success);
    void logged(const Callback& callback, const nlohmann::ordered_json& data, bool success);
    // Logs the player in with the platform's access token and tracking code, then starts tracking; the
    // callback hears the outcome once (the start's answer, or the login's when it failed).
    void lazyConnect(std::string_view accessToken, std::string_view trackingCode, Callback callback);
    // The platform gave no player to log in: tracking can never start, so what waits is dropped and nothing
    // more is kept for it.
    void withoutLogin();

    [[nodiscard]] bool connected() const { return m_connected; }
    [[nodiscard]] std::size_t waiting() const { return m_waiting.size(); }

private:
    // One report held back: an extension (key, value), a trace (verb, type, id) or a flush (callback).
    struct Report {
        enum class Kind { extension, trace, flush };
        Kind kind = Kind::trace;
        std::string first{};
        std::optional<std::string> second{};
        std::string third{};
        Callback callback{};
    };

    // Whether reports are held back rather than sent or dropped.
    [[nodiscard]] bool holding() const { return !m_connected && !m_refused; }
    void hold(Report report);
    void release();
    void refuse();
    // Logs the player in with what lazyConnect was given, then starts tracking.
    void connect();
    // To the page, kept until a flush confirms it.
    void send(Report report);
    void sendFlush(Callback callback);
    // Forgets the reports sent before the one of that number, which a flush has sent on.
    void confirm(std::uint64_t upTo);

    struct Login {
        std::string accessToken;
        std::string trackingCode;
    };
    std::optional<Login> m_login;
    // The caller of lazyConnect's, until the first outcome.
    Callback m_connectCallback;
    // Reports sent to the page that no flush has sent on yet, oldest first, and the number of the oldest.
    std::deque<Report> m_unconfirmed;
    std::uint64_t m_confirmed = 0;
    bool m_connected = false;
    // Login, start or the back end failed: nothing will ever be sent.
    bool m_refused = false;
    bool m_overflowTold = false;
    std::deque<Report> m_waiting;
};

} // namespace util
