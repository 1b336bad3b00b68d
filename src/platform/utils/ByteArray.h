#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace platform::utils {

// The runtime's byte buffer: raw bytes as loaded, cached or extracted. Shared by std::shared_ptr where
// several owners hold the same buffer (an asset store entry and the cache that writes it).
class ByteArray : public std::vector<std::uint8_t> {
public:
    using std::vector<std::uint8_t>::vector;
    explicit ByteArray(std::vector<std::uint8_t> bytes) : std::vector<std::uint8_t>(std::move(bytes)) {}
};

} // namespace platform::utils
