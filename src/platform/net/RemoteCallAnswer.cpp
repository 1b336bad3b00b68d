#include "platform/net/RemoteCallAnswer.h"

#include "platform/ecma/FormatText.h"
#include "platform/utils/JsonNesting.h"

namespace platform::net {

std::optional<nlohmann::json> RemoteCallAnswer::decode(std::string_view text, std::string& error, std::size_t maxBytes,
                                                       int maxDepth) {
    if (text.size() > maxBytes) {
        error = ecma::formatText("the answer is longer than {} bytes", static_cast<double>(maxBytes));
        return std::nullopt;
    }
    if (utils::jsonNesting(text, maxDepth) > maxDepth) {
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
