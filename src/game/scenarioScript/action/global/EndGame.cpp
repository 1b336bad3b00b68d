/*
 * Reports the game's completion to the tracker, then leaves: it opens the end address if there is
 * one, asks the application to exit and completes. With a connected tracker, leaving waits for the
 * flush's answer or for the m_giveUp timer, whichever comes first. Both lead to leave(), where
 * m_left turns the later one into a no-op.
 */
#include "game/scenarioScript/action/global/EndGame.h"

#include "game/Application.h"
#include "game/tracker/type/Completable.h"
#include "game/tracker/type/CompletableTracker.h"
#include "game/util/CallbackData.h"
#include "game/util/ExternalConfiguration.h"
#include "game/util/SkerrowinTracker.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/net/NavigateToURL.h"
#include "platform/net/URLRequest.h"
#include "platform/utils/Timeout.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <nlohmann/json.hpp>

namespace scenarioScript::action::global {

EndGame::EndGame() : GameAction("EndGame", {}) {}

EndGame::~EndGame() {
    if (m_giveUp) {
        platform::utils::clearTimeout(*m_giveUp);
    }
}

std::string EndGame::endAddress() {
    const auto& configuration = Application::global->externalConfig;
    // A missing configuration, missing callback data and an empty address all fall through to the
    // default.
    if (configuration != nullptr && configuration->callbackData != nullptr &&
        !configuration->callbackData->endUrl.empty()) {
        return configuration->callbackData->endUrl;
    }
    return util::ExternalConfiguration::defaultEndUrl();
}

void EndGame::executeSpecific() {
    // Cleared on each execution, otherwise an action run a second time would never leave.
    m_left = false;
    const auto& tracker = Application::global->tracker;
    if (tracker == nullptr) {
        leave();
        return;
    }
    tracker->completable.completed(Application::gameId, true, 1.0, tracker::type::Completable::game);
    // Connected, the tracker has just handed the page the game's completion, which the program's end would
    // lose: it goes out first. Otherwise nothing can send it before the end.
    if (!tracker->connected()) {
        leave();
        return;
    }
    // The action alone owns m_self, so lock() fails once the action is destroyed and a late
    // callback does nothing.
    const std::weak_ptr<EndGame*> self = m_self;
    // Set before the flush, so that leave() finds the timer to clear even if the answer comes
    // during the flush call.
    m_giveUp = platform::utils::setTimeout(
        [self] {
            // This timer has already fired, so its id is dropped first and leave() has nothing to
            // clear.
            if (const auto action = self.lock()) {
                (*action)->m_giveUp.reset();
                (*action)->leave();
            }
        },
        flushWait);
    // Both arguments of the answer are ignored: whatever it says, it ends the wait.
    tracker->flush([self](const nlohmann::ordered_json&, bool) {
        if (const auto action = self.lock()) {
            (*action)->leave();
        }
    });
}

void EndGame::leave() {
    if (m_left) {
        return;
    }
    // Set before the steps below, so that a call arriving while they run returns at once.
    m_left = true;
    if (m_giveUp) {
        platform::utils::clearTimeout(*m_giveUp);
        m_giveUp.reset();
    }
    if (const std::string address = endAddress(); !address.empty()) {
        platform::net::navigateToURL(platform::net::URLRequest(address), "_self");
    } else {
        quorvent::monitoring::Monitoring::log(quorvent::monitoring::Criticality::info, noEndAddress, "end");
    }
    if (auto* application = platform::desktop::NativeApplication::nativeApplication()) {
        application->exit(0);
    }
    completed.dispatch();
}

} // namespace scenarioScript::action::global
