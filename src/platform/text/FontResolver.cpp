/*
 * Resolves a font name by lower-casing it, trying the device names, then the families Pango
 * reports, and finally returning the fallback. The family list is built by the first lookup that
 * gets past the device names and then kept, so fonts installed later are not seen.
 */
#include "platform/text/FontResolver.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace platform::text {

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Installed families by lower-cased name, read once.
const std::map<std::string, std::string>& installedFamilies() {
    static const std::map<std::string, std::string> families = [] {
        std::map<std::string, std::string> byName;
        PangoFontFamily** list = nullptr;
        int count = 0;
        pango_font_map_list_families(pango_cairo_font_map_get_default(), &list, &count);
        for (int i = 0; i < count; ++i) {
            const std::string name = pango_font_family_get_name(list[i]);
            // emplace keeps the first entry when two family names differ only in case.
            byName.emplace(lower(name), name);
        }
        // Only the array belongs to the caller; the families in it stay with the font map.
        g_free(list);
        return byName;
    }();
    return families;
}

} // namespace

std::string FontResolver::family(const std::string& requested) {
    static const std::map<std::string, std::string> deviceFonts = {
        {"_sans", "DejaVu Sans"}, {"_serif", "DejaVu Serif"}, {"_typewriter", "DejaVu Sans Mono"}};
    const std::string key = lower(requested);
    if (const auto it = deviceFonts.find(key); it != deviceFonts.end()) {
        return it->second;
    }
    const auto& families = installedFamilies();
    if (const auto it = families.find(key); it != families.end()) {
        return it->second;
    }
    return fallback;
}

} // namespace platform::text
