#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace util {

// What the learning platform's callback file says of the player's run: the tracker's login, the web pages'
// access token and the address opened when the game ends. Each value is the key's text; a missing or null
// key gives "unknown" (the end address: ExternalConfiguration::defaultEndUrl, also for an end address that
// net::AddressPolicy refuses).
class CallbackData {
public:
    static constexpr const char* unknown = "unknown";

    explicit CallbackData(const nlohmann::ordered_json& json);

    std::string sessionId;
    std::string userId;
    std::string accessToken;
    std::string trackingCode;
    std::string endUrl;
    // The games to play; none when the file has no array under "glps".
    std::optional<nlohmann::ordered_json> glps;
};

} // namespace util
