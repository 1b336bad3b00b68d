#pragma once

#include "game/tracker/impl/TrackerImpl.h"
#include "game/tracker/type/AccessibleTracker.h"
#include "game/tracker/type/AlternativeTracker.h"
#include "game/tracker/type/CompletableTracker.h"
#include "game/tracker/type/GameObjectTracker.h"
#include "platform/MainLoop.h"
#include "quorvent/scripts/Fwd.h"
#include "quorvent/signals/Signal.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tracker {

// The learning-analytics tracker the game holds: it makes the back end on the platform's tracker page,
// offers the typed trackers through which the game reports, checks and formats extension values, and has
// the page flush every 3000 ms once it is ready. Every extension reaches the back end through
// addExtension, every trace through actionTrace and every flush through flush, so a subclass that holds
// traffic back overrides those three.
class Tracker {
public:
    using Callback = impl::TrackerImpl::Callback;

    static constexpr double flushDelay = 3000;

    explicit Tracker(platform::MainLoop& loop = platform::MainLoop::instance());
    Tracker(const Tracker&) = delete;
    Tracker& operator=(const Tracker&) = delete;
    virtual ~Tracker();

    // Once: true when the back end is usable, false when making it failed (then before init returns).
    quorvent::signals::Signal1<bool> ready;
    type::GameObjectTracker gameObject{*this};
    type::CompletableTracker completable{*this};
    type::AlternativeTracker alternative{*this};
    type::AccessibleTracker accessible{*this};

    virtual void trackerAutoFlush();
    virtual void start(Callback callback);
    // The value's text form ("null" for null).
    virtual void setVar(std::string_view key, const quorvent::scripts::ScriptValue& value);
    virtual void setSuccess(bool value);
    virtual void setScore(double value);
    virtual void setResponse(std::string_view value);
    virtual void setProgress(double value);
    virtual void setPosition(double x, double y, double z);
    virtual void setHealth(double value);
    virtual void setCompletion(bool value);
    virtual void onImplReady(bool success);
    // The page was opened again: the answers it was waiting to give never come.
    virtual void onImplReopened();
    virtual void onAutoFlushed(const nlohmann::ordered_json& data, bool success);
    virtual void loginSkerrowin(std::string_view accessToken, std::string_view trackingCode, Callback callback);
    virtual void login(std::string_view user, std::string_view password, Callback callback);
    virtual void init();
    virtual void flush(Callback callback);
    virtual void addExtension(std::string_view key, const std::optional<std::string>& value);
    virtual void actionTrace(std::string_view verb, std::string_view targetType, std::string_view targetId);

protected:
    virtual void createImplementation();

    // Null before init and after a failed creation; the forwarding operations then do nothing.
    std::unique_ptr<impl::TrackerImpl> m_impl;
    platform::MainLoop& m_loop;

private:
    // Warns and gives false when the value is not a number.
    static bool isNumber(double value, std::string_view warning);
    void adviseRange(double value, std::string_view name);
    void scheduleAutoFlush();

    std::optional<platform::MainLoop::TimerId> m_autoFlush;
};

} // namespace tracker
