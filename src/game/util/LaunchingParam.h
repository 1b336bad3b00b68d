#pragma once

#include "game/ui/Fwd.h"
#include "platform/desktop/Fwd.h"
#include "platform/events/Fwd.h"
#include "platform/events/WatchedPtr.h"

#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace util {

// The launch of the game by the learning platform: the query of the launch address, as a map, handed once to
// its caller during start-up. Later launches of the running game are watched: an address launch more than
// relaunchDelay seconds after the first one is not applied, and the player is asked in a pop-up to close the
// game and launch it again; while that pop-up shows, more such launches add nothing.
class LaunchingParam {
public:
    using Params = std::map<std::string, std::string, std::less<>>;
    // The map, or none when the game was not launched by address (or the address was refused).
    using Callback = std::function<void(std::optional<Params>)>;

    // Longer launch arguments are not decoded at all.
    static constexpr std::size_t maxArgumentBytes = 16 * 1024;
    static constexpr double relaunchDelay = 10;
    static constexpr std::string_view relaunchText =
        "You are trying to launch a new game, please close the app, then launch it again";

    LaunchingParam() = default;
    ~LaunchingParam();
    LaunchingParam(const LaunchingParam&) = delete;
    LaunchingParam& operator=(const LaunchingParam&) = delete;

    void check(Callback callback);
    // Without the platform's application object the callback gets none at once; otherwise it waits for the
    // first launch.
    void checkMobileParam();
    void onInvoke(platform::events::InvokeEvent& event);
    void onOtherInvoke(platform::events::InvokeEvent& event);

    // Pairs split at "&" then "="; a later key replaces an earlier one, text after a second "=" is dropped,
    // "+" is a blank, then percent escapes are decoded. A pair that is not correctly percent-encoded is left
    // out with a warning.
    static Params checkParams(std::string_view query);

    // A launch argument's query (what follows its first "?", or the whole argument), decoded; none, with a
    // warning, for an argument longer than maxArgumentBytes.
    static std::optional<Params> paramsOf(const std::string& argument);

    // Seconds since the program started, of the first launch; NaN before it.
    [[nodiscard]] double firstInvokeStamp() const { return m_firstInvokeStamp; }

private:
    static std::string joined(const platform::events::InvokeEvent& event);
    static double timerSeconds();
    void showRelaunchPopUp();
    void listen(void (LaunchingParam::*handler)(platform::events::InvokeEvent&));
    void stopListening(void (LaunchingParam::*handler)(platform::events::InvokeEvent&));

    Callback m_paramCheckedCB;
    double m_firstInvokeStamp = std::numeric_limits<double>::quiet_NaN();
    // The last relaunch pop-up, as long as anything holds it; it is up while it opens or is open.
    std::weak_ptr<ui::DialogPopUp> m_relaunchPopUp;
    platform::events::WatchedPtr<platform::desktop::NativeApplication> m_application;
};

} // namespace util
