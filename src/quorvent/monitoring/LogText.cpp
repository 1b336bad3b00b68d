#include "quorvent/monitoring/LogText.h"

#include <fmt/format.h>

namespace quorvent::monitoring {

namespace {
// The quoted text cut at the cap, backed off to the start of a UTF-8 sequence (continuation bytes are
// 10xxxxxx).
std::string_view kept(std::string_view quoted) {
    std::size_t length = LogText::maxQuotedBytes;
    while (length > 0 && (static_cast<unsigned char>(quoted[length]) & 0xC0) == 0x80) {
        --length;
    }
    return quoted.substr(0, length);
}
} // namespace

std::string LogText::cutLongQuotes(std::string_view message) {
    std::string out;
    out.reserve(std::min(message.size(), std::size_t{8} * maxQuotedBytes));
    for (;;) {
        const auto open = message.find('"');
        if (open == std::string_view::npos) {
            out += message;
            return out;
        }
        out += message.substr(0, open + 1);
        message.remove_prefix(open + 1);
        const auto close = message.find('"');
        const std::string_view quoted = message.substr(0, close);
        if (quoted.size() > maxQuotedBytes) {
            out += kept(quoted);
            out += fmt::format("...\" ({} bytes)", quoted.size());
        } else {
            out += quoted;
            if (close != std::string_view::npos) {
                out += '"';
            }
        }
        if (close == std::string_view::npos) {
            return out;
        }
        message.remove_prefix(close + 1);
    }
}

} // namespace quorvent::monitoring
