#include "quorvent/monitoring/net/UnsizedSocketProtocol.h"

#include "platform/net/XMLSocket.h"

#include <algorithm>

namespace quorvent::monitoring::net {

namespace {
constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The two length characters and the zero byte.
constexpr std::int32_t frameOverhead = 3;
} // namespace

UnsizedSocketProtocol::UnsizedSocketProtocol(platform::net::XMLSocket& textSocket) : socket(textSocket) {}

std::string UnsizedSocketProtocol::serialize(const Json& message) {
    return message.dump(-1, ' ', true, Json::error_handler_t::replace);
}

bool UnsizedSocketProtocol::sendRequest(const std::vector<std::string>& path, const Json& arguments,
                                        std::string& error) {
    return cutAndSendMessage(serialize(Json::array({true, path, arguments})), error);
}

bool UnsizedSocketProtocol::sendAnswer(const Json& value, bool isException, std::string& error) {
    const Json answer = isException ? Json{{"@exception", value}} : value;
    return cutAndSendMessage(serialize(Json::array({false, answer})), error);
}

bool UnsizedSocketProtocol::cutAndSendMessage(std::string_view message, std::string& error) {
    const auto pieceSize = static_cast<std::size_t>(MAXSTRINGSIZE);
    std::string payload;
    bool more = true;
    while (more) {
        more = message.size() > pieceSize;
        const std::string_view piece = message.substr(0, std::min(message.size(), pieceSize));
        payload.assign(piece);
        payload += more ? '1' : '0';
        if (!sendMessage(payload, error)) {
            return false;
        }
        message.remove_prefix(piece.size());
    }
    return true;
}

bool UnsizedSocketProtocol::sendMessage(std::string_view payload, std::string& error) {
    const auto length = static_cast<std::int64_t>(payload.size()) + frameOverhead;
    if (length > maxFrameLength) {
        error = "Message is too big";
        return false;
    }
    if (!socket.send(encodeMessageLength(static_cast<std::int32_t>(length)) + std::string(payload))) {
        error = "The log server connection cannot send";
        return false;
    }
    return true;
}

std::optional<std::int32_t> UnsizedSocketProtocol::messageLength(char first, char second) {
    const std::int32_t high = decodeChar(first);
    const std::int32_t low = decodeChar(second);
    if (high < 0 || low < 0) {
        return std::nullopt;
    }
    return high * 64 + low;
}

std::string UnsizedSocketProtocol::encodeMessageLength(std::int32_t length) {
    return {encodeChar(length / 64), encodeChar(length % 64)};
}

char UnsizedSocketProtocol::encodeChar(std::int32_t value) {
    return alphabet[static_cast<std::size_t>(value) & 63];
}

std::int32_t UnsizedSocketProtocol::decodeChar(char c) {
    const std::size_t at = alphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<std::int32_t>(at);
}

} // namespace quorvent::monitoring::net
