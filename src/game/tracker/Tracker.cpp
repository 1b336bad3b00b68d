/*
 * Creates the back end, passes on its ready signal and keeps a timer that flushes it again and
 * again. init leads to onImplReady, at once when creation fails and otherwise through the back
 * end's signal; success arms the first timer, and each tick flushes and arms the next. The value
 * setters turn their argument into text and hand it to addExtension, which does nothing without a
 * back end.
 */
#include "game/tracker/Tracker.h"

#include "game/tracker/Extension.h"
#include "game/tracker/impl/WebViewTracker.h"
#include "platform/ecma/FormatText.h"
#include "platform/ecma/JsonStringify.h"
#include "platform/ecma/NumberToString.h"
#include "platform/utils/Timeout.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/scripts/ScriptValue.h"

#include <cmath>
#include <utility>

namespace tracker {

using platform::ecma::formatText;
using platform::ecma::numberToString;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

namespace {

std::string keyOf(Extension extension) {
    return Enumeration<Extension>::text(extension);
}

std::string booleanText(bool value) {
    return value ? "true" : "false";
}

} // namespace

Tracker::Tracker(platform::MainLoop& loop) : m_loop(loop) {}

// The timer's callback holds this tracker's bare pointer, so a timer still pending must not
// outlive it.
Tracker::~Tracker() {
    if (m_autoFlush) {
        platform::utils::clearTimeout(*m_autoFlush, m_loop);
    }
}

void Tracker::init() {
    createImplementation();
}

void Tracker::createImplementation() {
    std::string failure;
    m_impl = impl::WebViewTracker::create(failure, m_loop);
    if (!m_impl) {
        Monitoring::log(Criticality::error, failure, "tracker");
        // Runs before init returns, so listeners have to be on the ready signal before init is
        // called to hear of the failure.
        onImplReady(false);
        return;
    }
    // Readiness is heard once, while the page may be reopened several times.
    m_impl->ready.addOnce({this, &Tracker::onImplReady});
    m_impl->reopened.add({this, &Tracker::onImplReopened});
}

void Tracker::onImplReopened() {
    // The flush callbacks handed back are dropped here without a call.
    m_impl->forgetAnswers();
}

void Tracker::onImplReady(bool success) {
    ready.dispatch(success);
    if (success) {
        scheduleAutoFlush();
    }
}

void Tracker::scheduleAutoFlush() {
    m_autoFlush = platform::utils::setTimeout([this] { trackerAutoFlush(); }, flushDelay, m_loop);
}

void Tracker::trackerAutoFlush() {
    // This timer has fired, so its id is given up before anything else can try to clear it.
    m_autoFlush.reset();
    flush([this](const nlohmann::ordered_json& data, bool success) { onAutoFlushed(data, success); });
    // Armed without waiting for the answer, so a slow page can have several flushes pending.
    scheduleAutoFlush();
}

void Tracker::onAutoFlushed(const nlohmann::ordered_json& data, bool success) {
    // An idle flush answers with this JSON string; skipping it avoids a log line every 3000 ms. A
    // failure is logged whatever its data.
    if (success && data == "Nothing to flush") {
        return;
    }
    Monitoring::log(Criticality::info,
                    formatText("flush {} : {}", success ? "success" : "failed", platform::ecma::jsonStringify(data)),
                    "tracker");
}

void Tracker::actionTrace(std::string_view verb, std::string_view targetType, std::string_view targetId) {
    if (m_impl) {
        m_impl->actionTrace(verb, targetType, targetId);
    }
}

void Tracker::addExtension(std::string_view key, const std::optional<std::string>& value) {
    if (m_impl) {
        m_impl->addExtension(key, value);
    }
}

void Tracker::flush(Callback callback) {
    // Without a back end the callback is dropped and never called, so a caller can't count on an
    // answer; login and start behave the same way.
    if (m_impl) {
        m_impl->flush(std::move(callback));
    }
}

void Tracker::login(std::string_view user, std::string_view password, Callback callback) {
    if (m_impl) {
        m_impl->login(user, password, std::move(callback));
    }
}

void Tracker::loginSkerrowin(std::string_view accessToken, std::string_view trackingCode, Callback callback) {
    if (m_impl) {
        m_impl->loginSkerrowin(accessToken, trackingCode, std::move(callback));
    }
}

void Tracker::start(Callback callback) {
    if (m_impl) {
        m_impl->start(std::move(callback));
    }
}

void Tracker::setVar(std::string_view key, const quorvent::scripts::ScriptValue& value) {
    addExtension(key, value.toText());
}

bool Tracker::isNumber(double value, std::string_view warning) {
    if (std::isnan(value)) {
        Monitoring::log(Criticality::warning, warning, "tracker");
        return false;
    }
    return true;
}

// Only warns: a score of 1.5 is logged and still sent. NaN would pass both comparisons unnoticed,
// so callers check isNumber first.
void Tracker::adviseRange(double value, std::string_view name) {
    if (value < 0 || value > 1) {
        Monitoring::log(Criticality::warning, formatText("{} recommended between 0 and 1 (current: {})", name, value),
                        "tracker");
    }
}

void Tracker::setCompletion(bool value) {
    addExtension(keyOf(Extension::completion), booleanText(value));
}

void Tracker::setSuccess(bool value) {
    addExtension(keyOf(Extension::success), booleanText(value));
}

void Tracker::setResponse(std::string_view value) {
    addExtension(keyOf(Extension::response), std::string(value));
}

void Tracker::setHealth(double value) {
    if (isNumber(value, "Health must be a valid float, ignoring.")) {
        addExtension(keyOf(Extension::health), numberToString(value));
    }
}

void Tracker::setProgress(double value) {
    if (isNumber(value, "Progress must be a valid float, ignoring.")) {
        adviseRange(value, "Progress");
        addExtension(keyOf(Extension::progress), numberToString(value));
    }
}

void Tracker::setScore(double value) {
    if (isNumber(value, "Score must be a valid float, ignoring.")) {
        adviseRange(value, "Score");
        addExtension(keyOf(Extension::score), numberToString(value));
    }
}

void Tracker::setPosition(double x, double y, double z) {
    // One NaN coordinate discards the whole position.
    if (std::isnan(x) || std::isnan(y) || std::isnan(z)) {
        Monitoring::log(Criticality::warning, "Position x, y or z cannot be null, ignoring.", "tracker");
        return;
    }
    // Doubled braces stand for literal ones: 1.5, 2.5 and 3.5 give {"x":1.5, "y": 2.5, "z": 3.5}.
    addExtension(keyOf(Extension::position), formatText("{{\"x\":{}, \"y\": {}, \"z\": {}}}", x, y, z));
}

} // namespace tracker
