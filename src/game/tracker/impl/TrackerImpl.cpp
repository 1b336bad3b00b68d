/*
 * Pairs each request to the page with the callback that its answer will call. Requests store their
 * callback before calling the page, so an answer that arrives during the call already finds it.
 */
#include "game/tracker/impl/TrackerImpl.h"

#include <utility>

namespace tracker::impl {

void TrackerImpl::answer(Callback& pending, const nlohmann::ordered_json& data, bool success) {
    // Cleared before the call: the callback may make the next request of its kind.
    Callback callback = std::exchange(pending, nullptr);
    if (callback) {
        callback(data, success);
    }
}

void TrackerImpl::startCallback(const nlohmann::ordered_json& data, bool success) {
    answer(m_startCb, data, success);
}

void TrackerImpl::start(Callback callback) {
    m_startCb = std::move(callback);
    call("Start");
}

void TrackerImpl::loginCallback(const nlohmann::ordered_json& data, bool success) {
    answer(m_loginCb, data, success);
}

void TrackerImpl::loginSkerrowin(std::string_view accessToken, std::string_view trackingCode, Callback callback) {
    m_loginCb = std::move(callback);
    call("LoginSkerrowin", accessToken, trackingCode);
}

void TrackerImpl::login(std::string_view user, std::string_view password, Callback callback) {
    m_loginCb = std::move(callback);
    call("Login", user, password);
}

void TrackerImpl::flushCallback(const nlohmann::ordered_json& data, bool success) {
    if (m_flushCbs.empty()) {
        return;
    }
    // Taken off the queue before it is called, so a callback that flushes again finds the queue in
    // order.
    Callback oldest = std::move(m_flushCbs.front());
    m_flushCbs.pop_front();
    answer(oldest, data, success);
}

void TrackerImpl::flush(Callback callback) {
    if (m_flushCbs.size() == maxPendingFlushes) {
        m_flushCbs.pop_front();
    }
    // An empty callback takes a place too, which keeps answers matched to their flushes; answer
    // skips it.
    m_flushCbs.push_back(std::move(callback));
    call("Flush");
}

// Leaves nothing pending: the start and login callbacks are discarded uncalled, the flushes' go to
// the caller.
std::deque<TrackerImpl::Callback> TrackerImpl::forgetAnswers() {
    m_startCb = nullptr;
    m_loginCb = nullptr;
    return std::exchange(m_flushCbs, {});
}

void TrackerImpl::addExtension(std::string_view key, const std::optional<std::string>& value) {
    // An empty string is still a value and goes out as a second argument.
    if (value) {
        call("AddExtension", key, *value);
    } else {
        call("AddExtension", key);
    }
}

void TrackerImpl::actionTrace(std::string_view verb, std::string_view targetType, std::string_view targetId) {
    call("ActionTrace", verb, targetType, targetId);
}

} // namespace tracker::impl
