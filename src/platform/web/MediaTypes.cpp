/*
 * Finds a file's media type from its name alone, without opening the file. The extension is cut
 * from the path, put in lower case and looked up by binary search in a table fixed at compile
 * time. The table's order is checked as it compiles, so an entry added out of place stops the
 * build. The views returned point at string literals and stay valid for the whole run.
 */
#include "platform/web/MediaTypes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace platform::web {

namespace {
// By extension, in name order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 43> types = {{
    {"aac", "audio/aac"},         {"avif", "image/avif"},
    {"bmp", "image/bmp"},         {"cjs", "text/javascript"},
    {"css", "text/css"},          {"csv", "text/csv"},
    {"flac", "audio/flac"},       {"gif", "image/gif"},
    {"glb", "model/gltf-binary"}, {"gltf", "model/gltf+json"},
    {"htm", "text/html"},         {"html", "text/html"},
    {"ico", "image/x-icon"},      {"jpeg", "image/jpeg"},
    {"jpg", "image/jpeg"},        {"js", "text/javascript"},
    {"json", "application/json"}, {"m4a", "audio/mp4"},
    {"m4v", "video/mp4"},         {"map", "application/json"},
    {"mjs", "text/javascript"},   {"mp3", "audio/mpeg"},
    {"mp4", "video/mp4"},         {"oga", "audio/ogg"},
    {"ogg", "audio/ogg"},         {"ogv", "video/ogg"},
    {"opus", "audio/ogg"},        {"otf", "font/otf"},
    {"pdf", "application/pdf"},   {"png", "image/png"},
    {"svg", "image/svg+xml"},     {"ttf", "font/ttf"},
    {"txt", "text/plain"},        {"vtt", "text/vtt"},
    {"wasm", "application/wasm"}, {"wav", "audio/wav"},
    {"webm", "video/webm"},       {"webmanifest", "application/manifest+json"},
    {"webp", "image/webp"},       {"woff", "font/woff"},
    {"woff2", "font/woff2"},      {"xhtml", "application/xhtml+xml"},
    {"xml", "text/xml"},
}};

constexpr bool inNameOrder() {
    return std::is_sorted(types.begin(), types.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}
static_assert(inNameOrder(), "the extensions are looked up by halves");
} // namespace

std::string_view MediaTypes::of(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // A name without an extension gives an empty string and "notes." gives just the dot; neither
    // leaves anything to look up.
    if (extension.size() < 2) {
        return "application/octet-stream";
    }
    extension.erase(0, 1);
    // std::tolower is undefined for negative values, which a plain char above 0x7F may have, hence
    // the cast to unsigned char.
    std::ranges::transform(extension, extension.begin(),
                           [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    const auto found = std::lower_bound(types.begin(), types.end(), extension,
                                        [](const auto& entry, const std::string& name) { return entry.first < name; });
    // The search gives the first entry not less than the name, which may be another one: "jpx"
    // lands on "js", and "zip" on the end.
    return found != types.end() && found->first == extension ? found->second : "application/octet-stream";
}

} // namespace platform::web
