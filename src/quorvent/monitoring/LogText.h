#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvent::monitoring {

// What a log line may hold of a text it quotes: names and ids come from files and pages, and may be any
// size (an id of megabytes would make a line of megabytes).
class LogText {
public:
    static constexpr std::size_t maxQuotedBytes = 1024;

    LogText() = delete;

    // The message with every text between double quotes (or after a last, unclosed one) longer than
    // maxQuotedBytes cut there, before a character rather than inside one, and followed by its whole size:
    // "abc..." (8388608 bytes). Messages without such a text come back as they are.
    static std::string cutLongQuotes(std::string_view message);
};

} // namespace quorvent::monitoring
