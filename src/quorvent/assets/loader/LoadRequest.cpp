/*
 * Gives the loaders one way to build requests and word failures. Both event overloads of describe
 * pass through the one that takes the number and text, so messages keep one form.
 */
#include "quorvent/assets/loader/LoadRequest.h"

#include "platform/Random.h"
#include "platform/ecma/NumberToString.h"
#include "quorvent/tools/file/PathTools.h"

#include <cmath>

namespace quorvent::assets::loader {

platform::net::URLRequest LoadRequest::make(std::string_view url, bool cache) {
    std::string address(url);
    if (!cache) {
        // A draw of 0.5 gives 4999999.5, which floor cuts to 4999999.
        const double draw = std::floor(platform::Random::current().next() * 9999999);
        // The separator depends on an existing query: "a.png" becomes "a.png?rand=4999999", and
        // "a.png?v=2" becomes "a.png?v=2&rand=4999999".
        address += address.find('?') == std::string::npos ? "?rand=" : "&rand=";
        address += platform::ecma::numberToString(draw);
    }
    return platform::net::URLRequest(tools::file::PathTools::replaceBackSlash(address));
}

double LoadRequest::fraction(const platform::events::ProgressEvent& event) {
    return event.bytesTotal > 0 ? event.bytesLoaded / event.bytesTotal : 0;
}

std::string LoadRequest::describe(std::int32_t errorID, std::string_view text) {
    return platform::ecma::numberToString(errorID) + ":" + std::string(text);
}

std::string LoadRequest::describe(const platform::events::IOErrorEvent& event) {
    return describe(event.errorID, event.text);
}

std::string LoadRequest::describe(const platform::events::SecurityErrorEvent& event) {
    return describe(event.errorID, event.text);
}

} // namespace quorvent::assets::loader
