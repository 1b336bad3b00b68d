#pragma once

#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::app {

// The readings shared by the line-based script files (scripted input, device scripts).

// The words of one line, split at blanks, tabs and carriage returns.
std::vector<std::string_view> scriptWords(std::string_view line);
// A word of the file in quotes for a reason, cut short at maxLength bytes (never inside a character) so
// that one long line cannot flood the log.
std::string echoedWord(std::string_view word, std::size_t maxLength);

// A word that is a number of type T from its first character to its last; none otherwise.
template <typename T>
std::optional<T> numberWord(std::string_view word) {
    T value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace platform::app
