// Reads every value of the input as a device-cache file would be read; each value read must be written
// again and read back unchanged.
#include "platform/amf/Amf3.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::amf::Amf3;
    const std::span<const std::uint8_t> input(data, size);
    std::size_t position = 0;
    std::string error;
    while (auto value = Amf3::decode(input, position, error)) {
        std::vector<std::uint8_t> encoded;
        std::size_t again = 0;
        if (!Amf3::encode(*value, encoded, error)) {
            __builtin_trap();
        }
        auto back = Amf3::decode(encoded, again, error);
        if (!back || *back != *value || again != encoded.size()) {
            __builtin_trap();
        }
    }
    if (position > size) {
        __builtin_trap();
    }
    return 0;
}
