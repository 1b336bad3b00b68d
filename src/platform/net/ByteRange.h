#pragma once

#include <cstdint>
#include <string_view>

namespace platform::net {

// The part of a file a request's "Range" header asks for (RFC 9110): one range of bytes, "bytes=first-last",
// "bytes=first-" or "bytes=-suffix". A header that is not one such range (another unit, several ranges, a last
// before the first, anything malformed, longer than maxHeaderBytes) is ignored, as the standard lets a server do,
// and the file is given whole; a range that starts past the file's end cannot be given.
struct ByteRange {
    enum class Kind {
        // No range to heed: the whole file.
        whole,
        // The bytes from first to last, both included, within the file.
        part,
        // A range the file does not hold (416).
        unsatisfiable,
    };

    static constexpr std::size_t maxHeaderBytes = 256;

    // The range `header` asks for of a file of `size` bytes.
    static ByteRange read(std::string_view header, std::uint64_t size);

    Kind kind = Kind::whole;
    std::uint64_t first = 0;
    std::uint64_t last = 0;
};

} // namespace platform::net
