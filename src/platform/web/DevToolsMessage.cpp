/*
 * Turns the browser's JSON texts into checked messages, and picks single facts out of texts
 * without parsing them whole. read() tests size, then nesting, then parses, and fills a message
 * member by member, refusing the whole text at the first member of a wrong kind. The leading and
 * trailing functions instead match the exact spelling at a text's start or end and give nothing
 * when it differs. The member lookups work on values already parsed and turn a missing member into
 * an empty result.
 */
#include "platform/web/DevToolsMessage.h"

#include "platform/utils/JsonNesting.h"

#include <algorithm>
#include <cstdint>

namespace platform::web {

namespace {
// Reads an optional member of the expected kind into `out`; false when it is there with another kind.
bool readText(const nlohmann::json& message, const char* key, std::string& out) {
    // A missing member leaves `out` as it was, so the message's defaults stand; a null one counts
    // as a wrong kind.
    const auto found = message.find(key);
    if (found == message.end()) {
        return true;
    }
    if (!found->is_string()) {
        return false;
    }
    out = found->get<std::string>();
    return true;
}

bool readObject(const nlohmann::json& message, const char* key, nlohmann::json& out) {
    const auto found = message.find(key);
    if (found == message.end()) {
        return true;
    }
    if (!found->is_object()) {
        return false;
    }
    out = *found;
    return true;
}

bool readId(const nlohmann::json& message, std::optional<std::int64_t>& out) {
    const auto found = message.find("id");
    if (found == message.end()) {
        return true;
    }
    // The library marks non-negative integers it parses as unsigned, so they are tested first and
    // bounded: 9223372036854775808 is refused instead of wrapping to a negative id. Negative ids
    // take the branch below, and 1.0 is refused.
    if (found->is_number_unsigned()) {
        const auto value = found->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(INT64_MAX)) {
            return false;
        }
        out = static_cast<std::int64_t>(value);
        return true;
    }
    if (found->is_number_integer()) {
        out = found->get<std::int64_t>();
        return true;
    }
    return false;
}

bool readError(const nlohmann::json& message, std::optional<std::string>& out) {
    const auto found = message.find("error");
    if (found == message.end()) {
        return true;
    }
    if (!found->is_object()) {
        return false;
    }
    const auto text = found->find("message");
    // The command must still show as failed when the browser gives no readable text, so `out` is
    // set either way.
    out = text != found->end() && text->is_string() ? text->get<std::string>() : std::string("unknown error");
    return true;
}
} // namespace

std::optional<DevToolsMessage> DevToolsMessage::read(std::string_view text, std::string& reason) {
    if (text.size() > maxBytes) {
        reason = "message too long";
        return std::nullopt;
    }
    // Done on the raw text, so that nothing deeper than the limit is built as a value.
    if (utils::jsonNesting(text, DevToolsMessage::maxDepth) > maxDepth) {
        reason = "message nested too deeply";
        return std::nullopt;
    }
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        reason = "not a JSON object";
        return std::nullopt;
    }
    DevToolsMessage message;
    if (!readId(parsed, message.id) || !readText(parsed, "method", message.method) ||
        !readText(parsed, "sessionId", message.sessionId) || !readObject(parsed, "params", message.params) ||
        !readObject(parsed, "result", message.result) || !readError(parsed, message.error)) {
        reason = "a member of the wrong kind";
        return std::nullopt;
    }
    // A text such as `{"result":{}}` ends here: without an id it answers no command, and without a
    // method it names no event.
    if (!message.id && message.method.empty()) {
        reason = "neither an answer nor an event";
        return std::nullopt;
    }
    return message;
}

std::optional<std::string_view> DevToolsMessage::leadingMethod(std::string_view text) {
    constexpr std::string_view start = R"({"method":")";
    if (!text.starts_with(start)) {
        return std::nullopt;
    }
    text.remove_prefix(start.size());
    const auto end = text.find('"');
    const std::string_view name = text.substr(0, end);
    // Names are plain; anything else is left to the full reading.
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
    });
    // A backslash is not plain, so a name holding an escaped quote is refused rather than cut
    // short at it.
    if (end == std::string_view::npos || name.empty() || !plain) {
        return std::nullopt;
    }
    return name;
}

std::optional<std::int64_t> DevToolsMessage::leadingId(std::string_view text) {
    constexpr std::string_view start = R"({"id":)";
    if (!text.starts_with(start)) {
        return std::nullopt;
    }
    text.remove_prefix(start.size());
    // For `{"id":123,` the digits end at 3 and the loop builds 1, 12, 123. Digits that run to the
    // text's end give none, since the number may go on.
    const auto end = text.find_first_not_of("0123456789");
    // At most 18 digits, which no id of ours exceeds and no int64 overflows.
    if (end == 0 || end == std::string_view::npos || end > 18 || (text[end] != ',' && text[end] != '}')) {
        return std::nullopt;
    }
    std::int64_t id = 0;
    for (const char digit : text.substr(0, end)) {
        id = id * 10 + (digit - '0');
    }
    return id;
}

std::optional<DevToolsMessage::LeadingRequest> DevToolsMessage::leadingRequest(std::string_view text) {
    constexpr std::string_view start = R"({"method":"Fetch.requestPaused","params":{"requestId":")";
    constexpr std::string_view address = R"(","request":{"url":")";
    if (!text.starts_with(start)) {
        return std::nullopt;
    }
    text.remove_prefix(start.size());
    const auto end = text.find('"');
    const std::string_view id = text.substr(0, end);
    const bool plain = std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    });
    if (end == std::string_view::npos || id.empty() || !plain) {
        return std::nullopt;
    }
    LeadingRequest request{std::string(id), {}};
    text.remove_prefix(end);
    if (!text.starts_with(address)) {
        return request;
    }
    // The address's text up to its closing quote, escapes and all, read as the JSON text it is.
    std::size_t close = address.size();
    // A backslash takes the next character along, so an escaped quote does not end the address. A
    // backslash at the very end carries `close` past the size, which the test below treats as an
    // address cut off.
    while (close < text.size() && text[close] != '"') {
        close += text[close] == '\\' ? 2 : 1;
    }
    if (close < text.size()) {
        // Both quotes are included: `address` is 20 characters, so for the address `a:b` `close`
        // is 23, and the five characters from 19 on are `"a:b"`. An invalid escape yields no text
        // and leaves the address empty.
        const auto url =
            nlohmann::json::parse(text.substr(address.size() - 1, close - address.size() + 2), nullptr, false);
        if (url.is_string()) {
            request.url = url.get<std::string>();
        }
    }
    return request;
}

std::string_view DevToolsMessage::trailingSession(std::string_view text) {
    constexpr std::string_view start = R"(,"sessionId":")";
    constexpr std::string_view end = R"("})";
    if (!text.ends_with(end)) {
        return {};
    }
    text.remove_suffix(end.size());
    // The last match counts, as the session is the final member. With `,"sessionId":"A","x":"b"}`
    // the rest is `A","x":"b`, whose quotes fail the test below.
    const auto at = text.rfind(start);
    if (at == std::string_view::npos) {
        return {};
    }
    const std::string_view session = text.substr(at + start.size());
    // Ids are plain: a quote inside a text of the message comes escaped, and ends no id.
    const bool plain = std::all_of(session.begin(), session.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
    return plain ? session : std::string_view();
}

const nlohmann::json& DevToolsMessage::memberOf(const nlohmann::json& object, std::string_view key) {
    // One lasting null serves each miss, so the reference stays valid and lookups can be chained
    // through missing members. A found member lives in `object`, which must outlast the reference.
    static const nlohmann::json none;
    if (!object.is_object()) {
        return none;
    }
    const auto found = object.find(key);
    return found != object.end() ? *found : none;
}

std::string DevToolsMessage::textOf(const nlohmann::json& object, std::string_view key) {
    const auto& member = memberOf(object, key);
    return member.is_string() ? member.get<std::string>() : std::string();
}

std::optional<std::int64_t> DevToolsMessage::integerOf(const nlohmann::json& object, std::string_view key) {
    const auto& member = memberOf(object, key);
    // A number written with a fraction, such as 2.0, gives none.
    return member.is_number_integer() ? std::optional<std::int64_t>(member.get<std::int64_t>()) : std::nullopt;
}

} // namespace platform::web
