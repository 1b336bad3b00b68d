#include "game/util/SkerrowinTracker.h"

#include "game/Application.h"
#include "platform/ecma/FormatText.h"
#include "platform/ecma/JsonStringify.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <utility>

namespace util {

using platform::ecma::formatText;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

SkerrowinTracker::SkerrowinTracker(platform::MainLoop& loop) : Tracker(loop) {}

void SkerrowinTracker::flush(Callback callback) {
    if (m_connected) {
        sendFlush(std::move(callback));
    } else if (holding()) {
        // Flushes in a row are one flush: the page answers the latest request.
        if (!m_waiting.empty() && m_waiting.back().kind == Report::Kind::flush) {
            m_waiting.back().callback = std::move(callback);
        } else {
            hold({.kind = Report::Kind::flush, .callback = std::move(callback)});
        }
    }
}

void SkerrowinTracker::addExtension(std::string_view key, const std::optional<std::string>& value) {
    Report report{.kind = Report::Kind::extension, .first = std::string(key), .second = value};
    if (m_connected) {
        send(std::move(report));
    } else if (holding()) {
        hold(std::move(report));
    }
}

void SkerrowinTracker::actionTrace(std::string_view verb, std::string_view targetType, std::string_view targetId) {
    Report report{.kind = Report::Kind::trace,
                  .first = std::string(verb),
                  .second = std::string(targetType),
                  .third = std::string(targetId)};
    if (m_connected) {
        send(std::move(report));
    } else if (holding()) {
        hold(std::move(report));
    }
}

void SkerrowinTracker::onImplReady(bool success) {
    if (!success) {
        refuse();
    }
    Tracker::onImplReady(success);
}

void SkerrowinTracker::onImplReopened() {
    std::deque<Callback> flushes = m_impl->forgetAnswers();
    // Never logged in, or never to be: the page held nothing of the player's.
    if (!m_login || m_refused) {
        return;
    }
    std::deque<Report> again = std::exchange(m_unconfirmed, {});
    m_confirmed += again.size();
    for (Callback& callback : flushes) {
        again.push_back({.kind = Report::Kind::flush, .callback = std::move(callback)});
    }
    for (Report& report : m_waiting) {
        again.push_back(std::move(report));
    }
    m_waiting.clear();
    Monitoring::log(Criticality::warning,
                    formatText("Tracker - the tracker page was opened again: the player is logged in again, and {} "
                               "reports go out again once tracking starts.",
                               again.size()),
                    "tracker");
    m_connected = false;
    for (Report& report : again) {
        hold(std::move(report));
    }
    connect();
}

void SkerrowinTracker::lazyConnect(std::string_view accessToken, std::string_view trackingCode, Callback callback) {
    m_login = Login{std::string(accessToken), std::string(trackingCode)};
    m_connectCallback = std::move(callback);
    connect();
}

void SkerrowinTracker::connect() {
    const Callback told = [this](const nlohmann::ordered_json& data, bool success) {
        if (const Callback callback = std::exchange(m_connectCallback, nullptr)) {
            callback(data, success);
        }
    };
    loginSkerrowin(m_login->accessToken, m_login->trackingCode,
                   [this, told](const nlohmann::ordered_json& data, bool success) { logged(told, data, success); });
}

void SkerrowinTracker::withoutLogin() {
    Monitoring::log(
        Criticality::info,
        formatText("Tracker - no player to log in: the game is not tracked ({} reports dropped).", m_waiting.size()),
        "tracker");
    m_waiting.clear();
    m_refused = true;
}

void SkerrowinTracker::logged(const Callback& callback, const nlohmann::ordered_json& data, bool success) {
    if (!success) {
        Monitoring::log(Criticality::debug, "Tracker - Login failed", "tracker");
        m_connected = false;
        refuse();
        if (callback) {
            callback(data, false);
        }
        return;
    }
    Monitoring::log(Criticality::debug, formatText("Tracker - Login OK : {}", platform::ecma::jsonStringify(data)),
                    "tracker");
    if (Application::global != nullptr) {
        Application::global->trackerUser = platform::ecma::jsonStringify(data);
    }
    start([this, callback](const nlohmann::ordered_json& startData, bool startSuccess) {
        started(callback, startData, startSuccess);
    });
}

void SkerrowinTracker::started(const Callback& callback, const nlohmann::ordered_json& data, bool success) {
    Monitoring::log(Criticality::debug, success ? "Tracker - Start OK" : "Tracker - Start failed", "tracker");
    m_connected = success;
    if (success) {
        release();
    } else {
        refuse();
    }
    if (callback) {
        callback(data, success);
    }
}

void SkerrowinTracker::hold(Report report) {
    if (m_waiting.size() >= maxWaiting) {
        m_waiting.pop_front();
        if (!m_overflowTold) {
            m_overflowTold = true;
            Monitoring::log(Criticality::warning,
                            formatText("Tracker - more than {} reports wait for tracking to start: the oldest are "
                                       "dropped.",
                                       maxWaiting),
                            "tracker");
        }
    }
    m_waiting.push_back(std::move(report));
}

void SkerrowinTracker::release() {
    std::deque<Report> waiting = std::exchange(m_waiting, {});
    for (Report& report : waiting) {
        send(std::move(report));
    }
}

void SkerrowinTracker::send(Report report) {
    switch (report.kind) {
        case Report::Kind::extension:
            Tracker::addExtension(report.first, report.second);
            break;
        case Report::Kind::trace:
            Tracker::actionTrace(report.first, report.second.value_or(""), report.third);
            break;
        case Report::Kind::flush:
            sendFlush(std::move(report.callback));
            return;
    }
    // A page that never answers a flush keeps the newest.
    if (m_unconfirmed.size() >= maxWaiting) {
        m_unconfirmed.pop_front();
        ++m_confirmed;
    }
    m_unconfirmed.push_back(std::move(report));
}

// The page sends on, with a flush, all it was sent before it.
void SkerrowinTracker::sendFlush(Callback callback) {
    const std::uint64_t upTo = m_confirmed + m_unconfirmed.size();
    Tracker::flush([this, upTo, callback = std::move(callback)](const nlohmann::ordered_json& data, bool success) {
        if (success) {
            confirm(upTo);
        }
        if (callback) {
            callback(data, success);
        }
    });
}

void SkerrowinTracker::confirm(std::uint64_t upTo) {
    while (!m_unconfirmed.empty() && m_confirmed < upTo) {
        m_unconfirmed.pop_front();
        ++m_confirmed;
    }
}

void SkerrowinTracker::refuse() {
    m_refused = true;
    if (!m_waiting.empty()) {
        Monitoring::log(Criticality::warning,
                        formatText("Tracker - {} reports dropped: tracking did not start.", m_waiting.size()),
                        "tracker");
        m_waiting.clear();
    }
}

} // namespace util
