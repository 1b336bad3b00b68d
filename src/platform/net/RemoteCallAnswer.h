#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

// The answer of a remote call as the server sends it: a JSON object {"result": value} when the method
// ran, or {"error": "reason"} when it failed. Anything else is refused with the reason.
class RemoteCallAnswer {
public:
    static constexpr std::size_t defaultMaxBytes = 1u << 20;
    static constexpr int defaultMaxDepth = 64;

    // The result, or none with error set: the server's own error, or why the text is no answer (too long,
    // nested too deep, not JSON, not an object with exactly one of "result" and "error").
    static std::optional<nlohmann::json> decode(std::string_view text, std::string& error,
                                                std::size_t maxBytes = defaultMaxBytes, int maxDepth = defaultMaxDepth);
};

} // namespace platform::net
