/*
 * Checks the whole buffer as UTF-8 before handing it on as a string, so the success callback never
 * sees partly valid text. Empty input is valid and gives an empty string.
 */
#include "quorvent/assets/extractor/StringExtractor.h"

#include "platform/ecma/NumberToString.h"
#include "platform/ecma/Utf8.h"

#include <string>
#include <string_view>

namespace quorvent::assets::extractor {

namespace {

// The position of the first byte that does not begin a well-formed UTF-8 sequence, if any.
std::optional<std::size_t> firstInvalidByte(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        // readCodePoint moves at forward, so the start of the sequence is kept for the report. For
        // the bytes 41 FF the first read moves at to 1, the second fails, and 1 is returned.
        const std::size_t start = at;
        if (!platform::ecma::readCodePoint(text, at)) {
            return start;
        }
    }
    return std::nullopt;
}

} // namespace

void StringExtractor::extractBytes(std::shared_ptr<platform::utils::ByteArray> bytes) {
    if (bytes == nullptr) {
        m_errorCb(std::string("no bytes to decode"));
        return;
    }
    std::string text(bytes->begin(), bytes->end());
    if (const auto invalid = firstInvalidByte(text)) {
        m_errorCb("invalid UTF-8 at byte " + platform::ecma::numberToString(static_cast<double>(*invalid)));
        return;
    }
    m_successCb(AssetValue(std::move(text)));
}

} // namespace quorvent::assets::extractor
