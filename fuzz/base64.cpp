// Reads any text as Base64, as the browser's pictures come: what it gives is never more than three bytes for
// four characters.
#include "platform/utils/Base64.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = platform::utils::Base64::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (bytes && bytes->size() > size / 4 * 3) {
        std::abort();
    }
    return 0;
}
