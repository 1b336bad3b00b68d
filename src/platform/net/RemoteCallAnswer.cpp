#include "platform/net/RemoteCallAnswer.h"

#include "platform/ecma/FormatText.h"

namespace platform::net {

int RemoteCallAnswer::nesting(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            ++depth;
            if (depth > deepest) {
                deepest = depth;
                if (deepest > limit) {
                    return deepest;
                }
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

std::optional<nlohmann::json> RemoteCallAnswer::decode(std::string_view text, std::string& error, std::size_t maxBytes,
                                                       int maxDepth) {
    if (text.size() > maxBytes) {
        error = ecma::formatText("the answer is longer than {} bytes", static_cast<double>(maxBytes));
        return std::nullopt;
    }
    if (nesting(text, maxDepth) > maxDepth) {
        error = ecma::formatText("the answer nests deeper than {} levels", maxDepth);
        return std::nullopt;
    }
    nlohmann::json answer = nlohmann::json::parse(text, nullptr, false);
    if (answer.is_discarded()) {
        error = "the answer is not JSON";
        return std::nullopt;
    }
    if (!answer.is_object() || answer.size() != 1) {
        error = "the answer is not an object with one member";
        return std::nullopt;
    }
    if (auto result = answer.find("result"); result != answer.end()) {
        return std::move(*result);
    }
    if (auto reason = answer.find("error"); reason != answer.end() && reason->is_string()) {
        error = ecma::formatText("the server answered the error {}", ecma::inQuotes(reason->get<std::string>()));
        return std::nullopt;
    }
    error = "the answer holds neither \"result\" nor a text \"error\"";
    return std::nullopt;
}

} // namespace platform::net
