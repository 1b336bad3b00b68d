#include "game/web/impl/KeywordCall.h"

#include "platform/ecma/StringCase.h"

namespace web::impl {

std::optional<KeywordCall> KeywordCall::read(std::string_view address) {
    const std::size_t query = address.find('?');
    if (query == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view pieces = address.substr(query + 1);
    pieces = pieces.substr(0, pieces.find('?'));
    const std::size_t firstEnd = pieces.find('&');
    KeywordCall call;
    call.keyword = platform::ecma::toLowerCase(pieces.substr(0, firstEnd));
    if (firstEnd != std::string_view::npos) {
        call.data = std::string(pieces.substr(firstEnd + 1));
    }
    return call;
}

} // namespace web::impl
