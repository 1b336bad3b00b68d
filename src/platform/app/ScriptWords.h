#pragma once

#include <cstddef>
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

} // namespace platform::app
