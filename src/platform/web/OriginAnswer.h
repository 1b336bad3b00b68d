#pragma once

#include "platform/FileDescriptor.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::web {

// What the application's origin (net::ApplicationOrigin) answers a request with: the file of the application folder
// it names, whole or the part its "Range" header asks for (net::ByteRange), with its media type (MediaTypes), or a
// status saying why not: 404 for what is no readable file, 405 for a method other than GET and HEAD, 416 for a part
// the file does not hold. The file's size is the one read from the disk as it is opened; the answer holds the file
// opened, and the span of it to send, which its server streams (OriginServer). The files of a folder that holds
// isolationFile, and of the folders below it, are sent with the headers that isolate their pages from other origins
// (the opener's and embedder's policies), which a page needs for crossOriginIsolated (SharedArrayBuffer shared
// with its workers) and which keep it from embedding another origin's frames and files that do not allow it.
struct OriginAnswer {
    static constexpr std::string_view isolationFile = "cross-origin-isolated";

    // The answer to `method` for `file`, a path of the application folder that its checks let through, with the
    // request's "Range" header (empty when it has none).
    static OriginAnswer of(std::string_view method, const std::filesystem::path& file, std::string_view range);

    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    // Open when there is a body to send: `length` bytes from `first`.
    FileDescriptor file;
    std::uint64_t first = 0;
    std::uint64_t length = 0;
};

} // namespace platform::web
