#pragma once

#include "quorvent/signals/Signal.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tracker::impl {

// The back end that carries the tracker's calls to the learning platform's tracker page, with one pending
// answer callback per kind of request (the two logins share one). A new request of a kind replaces the
// pending callback without calling it; an answer calls the callback held then and clears it. Flushes are
// the exception: the page answers each one in turn, and the periodic flush overlaps others (the game's end
// waits for its own), so flush callbacks wait in order and each answer serves the oldest.
class TrackerImpl {
public:
    // The answer's data (null when the answer carried none that could be read) and whether it succeeded.
    using Callback = std::function<void(const nlohmann::ordered_json& data, bool success)>;

    TrackerImpl() = default;
    TrackerImpl(const TrackerImpl&) = delete;
    TrackerImpl& operator=(const TrackerImpl&) = delete;
    virtual ~TrackerImpl() = default;

    // True once the page has loaded.
    quorvent::signals::Signal1<bool> ready;
    // The page came again after it was ready (its browser ended and it was opened anew): it holds nothing of
    // before, not the player, nor what it was sent, and will answer nothing it was asked before.
    quorvent::signals::Signal0 reopened;

    void startCallback(const nlohmann::ordered_json& data, bool success);
    void start(Callback callback);
    void loginCallback(const nlohmann::ordered_json& data, bool success);
    void loginSkerrowin(std::string_view accessToken, std::string_view trackingCode, Callback callback);
    void login(std::string_view user, std::string_view password, Callback callback);
    void flushCallback(const nlohmann::ordered_json& data, bool success);
    void flush(Callback callback);
    // Flushes waiting for their answers beyond this many are dropped, oldest first, without a call: a
    // page that stopped answering would otherwise gather one every flush cycle.
    static constexpr std::size_t maxPendingFlushes = 8;
    // Forgets the answers the page was waiting to give, as a page opened again never gives them; hands back the
    // flushes' callbacks, oldest first.
    std::deque<Callback> forgetAnswers();
    // A value that is none is sent without a second argument.
    void addExtension(std::string_view key, const std::optional<std::string>& value);
    void actionTrace(std::string_view verb, std::string_view targetType, std::string_view targetId);

protected:
    // Calls the page function with its text arguments; the first one that is none ends the list.
    virtual void call(std::string_view function, std::optional<std::string_view> first = std::nullopt,
                      std::optional<std::string_view> second = std::nullopt,
                      std::optional<std::string_view> third = std::nullopt) = 0;

private:
    static void answer(Callback& pending, const nlohmann::ordered_json& data, bool success);

    Callback m_startCb;
    Callback m_loginCb;
    std::deque<Callback> m_flushCbs;
};

} // namespace tracker::impl
