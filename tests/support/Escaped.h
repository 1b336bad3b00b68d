#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace support {

// Printable form of a text for test names and messages: bytes outside printable ASCII become \xNN.
inline std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x21 && byte < 0x7F && c != '\\') {
            out += c;
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", byte);
            out += code;
        }
    }
    return out;
}

} // namespace support
