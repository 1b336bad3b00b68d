/*
 * Refuses both kinds of load: the refusal is logged at once, and the error signal is raised from a
 * posted call.
 */
#include "quorvent/assets/loader/SwfDataLoader.h"

#include "platform/ecma/FormatText.h"
#include "platform/events/IOErrorEvent.h"
#include "quorvent/assets/loader/LoadRequest.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

namespace quorvent::assets::loader {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;
using platform::ecma::inQuotes;

void SwfDataLoader::loadFromBytes(std::shared_ptr<platform::utils::ByteArray>) {
    refuse("a library in memory");
}

// The cache flag has no effect, as no request is made.
void SwfDataLoader::load(const std::string& url, bool) {
    refuse(inQuotes(url));
}

void SwfDataLoader::refuse(const std::string& what) {
    Monitoring::log(Criticality::error, formatText("Can't load {}: {}.", what, notSupported), "assets");
    // Withdraws a report still pending, so two refusals in quick succession raise one error.
    m_poster.cancel();
    // Posted instead of dispatched directly, so a caller can still add its listener after load
    // returns.
    m_poster.post(
        [this] { error.dispatch(LoadRequest::describe(platform::events::IOErrorEvent::decodeFailed, notSupported)); });
}

} // namespace quorvent::assets::loader
