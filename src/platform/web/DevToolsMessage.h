#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::web {

// One message that the browser sends over its DevTools connection: the answer to a command (`id`, with
// `result` or `error`) or an event (`method` with `params`), for the browser itself or for one page session
// (`sessionId`). The text comes from another program, so reading it bounds its size and nesting.
struct DevToolsMessage {
    // Longer messages are not read.
    static constexpr std::size_t maxBytes = std::size_t{16} << 20;
    // Deeper nesting of arrays and objects is not read.
    static constexpr int maxDepth = 64;

    std::optional<std::int64_t> id;
    std::string method;
    std::string sessionId;
    // Objects; empty when the message has none.
    nlohmann::json params = nlohmann::json::object();
    nlohmann::json result = nlohmann::json::object();
    // The browser's reason when a command failed.
    std::optional<std::string> error;

    // None, with the reason in `reason`, for a text that is not such a message.
    static std::optional<DevToolsMessage> read(std::string_view text, std::string& reason);
    // The event name of a text that starts as the browser writes events, `{"method":"Name"`, found without
    // reading the rest; none for other texts.
    static std::optional<std::string_view> leadingMethod(std::string_view text);
    // The id of a text that starts as the browser writes answers, `{"id":123,`, found without reading the rest;
    // none for other texts.
    static std::optional<std::int64_t> leadingId(std::string_view text);
    // The request of a text that starts as the browser writes a request held back,
    // `{"method":"Fetch.requestPaused","params":{"requestId":"Id","request":{"url":"Address"`, found in its start
    // alone (a message too long to be read whole); none for other texts. The address is empty when the start ends
    // within it.
    struct LeadingRequest {
        std::string requestId;
        std::string url;
    };
    static std::optional<LeadingRequest> leadingRequest(std::string_view text);
    // The session of a text that ends as the browser ends a session's messages, `,"sessionId":"Id"}`, found
    // without reading the rest; empty for other texts (the browser's own messages).
    static std::string_view trailingSession(std::string_view text);
    // Members of values read from messages, whatever their kind: the member `key` of `object`, null when
    // there is none or `object` is no object; a text member (empty when none or no text); an integer member.
    static const nlohmann::json& memberOf(const nlohmann::json& object, std::string_view key);
    static std::string textOf(const nlohmann::json& object, std::string_view key);
    static std::optional<std::int64_t> integerOf(const nlohmann::json& object, std::string_view key);
};

} // namespace platform::web
