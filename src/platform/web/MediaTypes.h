#pragma once

#include <filesystem>
#include <string_view>

namespace platform::web {

// The media type a file of the application's origin is given, by its name's extension (in any case), as a web
// server gives it: a page's module scripts, workers, style sheets, data and media are taken only with theirs.
// A name of no known extension is "application/octet-stream".
class MediaTypes {
public:
    MediaTypes() = delete;

    static std::string_view of(const std::filesystem::path& file);
};

} // namespace platform::web
