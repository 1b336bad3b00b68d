// Reads any text as a request's "Range" header for a file of a size the first bytes give: a part it gives always
// lies within the file, first to last.
#include "platform/net/ByteRange.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint64_t fileSize = 0;
    const std::size_t sizeBytes = size < sizeof fileSize ? size : sizeof fileSize;
    std::memcpy(&fileSize, data, sizeBytes);
    const std::string_view header(reinterpret_cast<const char*>(data) + sizeBytes, size - sizeBytes);
    const auto range = platform::net::ByteRange::read(header, fileSize);
    if (range.kind == platform::net::ByteRange::Kind::part && (range.first > range.last || range.last >= fileSize)) {
        std::abort();
    }
    return 0;
}
