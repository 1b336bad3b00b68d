/*
 * Splits a script line into words that are views into the caller's text, valid only as long as it
 * lives, and quotes a word for a message.
 */
#include "platform/app/ScriptWords.h"

#include "platform/ecma/FormatText.h"

#include <algorithm>

namespace platform::app {

std::vector<std::string_view> scriptWords(std::string_view line) {
    std::vector<std::string_view> result;
    std::size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t\r", at);
        if (at == std::string_view::npos) {
            return result;
        }
        const std::size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
        result.push_back(line.substr(at, end - at));
        at = end;
    }
}

std::string echoedWord(std::string_view word, std::size_t maxLength) {
    if (word.size() <= maxLength) {
        return ecma::inQuotes(word);
    }
    std::size_t length = maxLength;
    // Steps back over UTF-8 continuation bytes: at a cap of 2, a three-byte character starting at
    // byte 1 goes whole, and length ends at 1.
    while (length > 0 && (static_cast<unsigned char>(word[length]) & 0xC0u) == 0x80u) {
        --length;
    }
    return ecma::inQuotes(std::string(word.substr(0, length)) + "...");
}

} // namespace platform::app
