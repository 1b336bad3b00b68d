/*
 * Reads the fields one by one through textAt, which gives nothing for an absent key, so that the
 * constructor can put a default in each place instead of failing. The end address takes a longer
 * way through endUrlOf, because it must also pass the address policy.
 */
#include "game/util/CallbackData.h"

#include "game/util/ExternalConfiguration.h"
#include "platform/ecma/FormatText.h"
#include "platform/net/AddressPolicy.h"
#include "platform/net/MaskedAddress.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/file/json/JsonValueText.h"

namespace util {

using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

namespace {

// A document that is not an object, such as an array, counts as one without keys, so every field
// then gets its default.
std::optional<std::string> textAt(const nlohmann::ordered_json& json, const char* key) {
    if (!json.is_object()) {
        return std::nullopt;
    }
    const auto found = json.find(key);
    return found == json.end() ? std::nullopt : quorvent::standard::file::json::JsonValueText::plain(*found);
}

std::string endUrlOf(const nlohmann::ordered_json& json) {
    const auto url = textAt(json, "endUrl");
    if (!url) {
        return ExternalConfiguration::defaultEndUrl();
    }
    // A value here is the reason for refusing. The log gets that reason with the masked form of
    // the address, not the address itself.
    if (const auto refusal = platform::net::AddressPolicy::refusal(platform::net::AddressUse::named, *url)) {
        Monitoring::log(
            Criticality::warning,
            platform::ecma::formatText("The callback file's end address {} is refused ({}): the "
                                       "platform's default end address is used",
                                       platform::ecma::inQuotes(platform::net::maskedAddress(*url)), *refusal),
            "url-param");
        return ExternalConfiguration::defaultEndUrl();
    }
    return *url;
}

} // namespace

CallbackData::CallbackData(const nlohmann::ordered_json& json)
    : sessionId(textAt(json, "sessionId").value_or(unknown)),
      userId(textAt(json, "userId").value_or(unknown)),
      accessToken(textAt(json, "accessToken").value_or(unknown)),
      trackingCode(textAt(json, "trackingCode").value_or(unknown)),
      endUrl(endUrlOf(json)) {
    if (json.is_object()) {
        const auto found = json.find("glps");
        // An empty array is still stored, so it differs from a missing key; the entries themselves
        // are not checked here.
        if (found != json.end() && found->is_array()) {
            glps = *found;
        }
    }
}

} // namespace util
