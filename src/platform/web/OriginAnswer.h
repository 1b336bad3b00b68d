#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::web {

// What the application's origin (net::ApplicationOrigin) answers a request with: the file of the application folder
// it names, whole or the part its "Range" header asks for (net::ByteRange), with its media type (MediaTypes), or a
// status saying why not: 404 for what is no readable file, 405 for a method other than GET and HEAD, 416 for a part
// the file does not hold. The file's size is the one read from the disk as it is opened, and an answer holds at most
// maxWholeBytes of a file asked whole and maxPartBytes of a part, so that it crosses the browser's pipe as one
// message: a larger file is given in parts only (audio and video ask for theirs), and asked whole it is refused.
struct OriginAnswer {
    static constexpr std::uint64_t maxWholeBytes = std::uint64_t{8} << 20;
    static constexpr std::uint64_t maxPartBytes = std::uint64_t{2} << 20;

    // The answer to `method` for `file`, a path below the application folder that the address policy let through,
    // with the request's "Range" header (empty when it has none).
    static OriginAnswer of(std::string_view method, const std::filesystem::path& file, std::string_view range);

    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<std::uint8_t> body;
    // Why the file is not given at all (too large to be given whole): the request fails.
    std::optional<std::string> refusal;
};

} // namespace platform::web
