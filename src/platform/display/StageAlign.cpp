/*
 * Reduces a text to at most one vertical and one horizontal letter, vertical first whatever order
 * they came in: "rb" gives "BR".
 */
#include "platform/display/StageAlign.h"

#include <cctype>

namespace platform::display {

std::string StageAlign::normalize(std::string_view align) {
    const auto has = [align](char letter) {
        for (const char c : align) {
            // The cast matters because toupper is undefined for negative char values other than
            // EOF.
            if (std::toupper(static_cast<unsigned char>(c)) == letter) {
                return true;
            }
        }
        return false;
    };
    std::string result;
    if (has('T')) {
        result += 'T';
    } else if (has('B')) {
        result += 'B';
    }
    if (has('L')) {
        result += 'L';
    } else if (has('R')) {
        result += 'R';
    }
    return result;
}

} // namespace platform::display
