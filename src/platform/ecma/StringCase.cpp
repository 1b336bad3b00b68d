/*
 * Lowercases text through GLib's Unicode mapping when it is valid UTF-8, and otherwise changes
 * only the ASCII letters, leaving other bytes alone.
 */
#include "platform/ecma/StringCase.h"

#include <glib.h>

#include <algorithm>
#include <memory>

namespace platform::ecma {

std::string toLowerCase(std::string_view text) {
    // With a length given, GLib also rejects NUL bytes, so the C string read below cannot be cut
    // short.
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
        std::string lower(text);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        return lower;
    }
    const std::unique_ptr<gchar, decltype(&g_free)> lower(g_utf8_strdown(text.data(), static_cast<gssize>(text.size())),
                                                          &g_free);
    return std::string(lower.get());
}

} // namespace platform::ecma
