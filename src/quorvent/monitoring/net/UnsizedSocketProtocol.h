#pragma once

#include "platform/net/Fwd.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::monitoring::net {

// Encodes remote calls and their answers into messages, and cuts messages into frames that fit the socket
// protocol, whose two-character length cannot count beyond 4095. Each frame is two length characters, up to
// MAXSTRINGSIZE characters of the message, the marker "1" (more pieces follow) or "0" (last piece), then the
// socket's zero byte; the length counts all of it.
// A message is the ASCII JSON text of an array: [true, path, arguments] for a call, [false, value] for an
// answer, where a failed call's value is {"@exception": text} and an object of a class has "@class".
class UnsizedSocketProtocol {
public:
    using Json = nlohmann::ordered_json;

    static constexpr std::int32_t MAXSTRINGSIZE = 4089;
    // The length value of a frame: two characters of 64 values.
    static constexpr std::int32_t maxFrameLength = 64 * 64 - 1;

    explicit UnsizedSocketProtocol(platform::net::XMLSocket& socket);

    platform::net::XMLSocket& socket;
    // Applied to every complete incoming message before it is read.
    std::function<std::string(std::string)> decodeData = [](std::string message) { return message; };

    // Each false with the reason when a piece could not be sent.
    bool sendRequest(const std::vector<std::string>& path, const Json& arguments, std::string& error);
    bool sendAnswer(const Json& value, bool isException, std::string& error);
    bool cutAndSendMessage(std::string_view message, std::string& error);
    // One frame: the length characters, the payload, the zero byte.
    bool sendMessage(std::string_view payload, std::string& error);

    // The text of a message, every character beyond ASCII escaped.
    static std::string serialize(const Json& message);
    // The length value of two characters; none when either is outside the alphabet.
    static std::optional<std::int32_t> messageLength(char first, char second);
    static std::string encodeMessageLength(std::int32_t length);
    static char encodeChar(std::int32_t value);
    // -1 outside the alphabet.
    static std::int32_t decodeChar(char c);
};

} // namespace quorvent::monitoring::net
